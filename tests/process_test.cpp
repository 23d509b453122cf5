// The process's standard streams: whatever state the caller left them in, the
// game's messages never end up in a file that the libraries opened.
#include "app/process.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The device and inode of an open descriptor, or of a path.
bool sameFile(int descriptor, const char* path)
{
    struct stat open, named;
    return fstat(descriptor, &open) == 0 && stat(path, &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

// In a child (a death test): closes the streams listed, guards them, then opens
// a file as a library would; ends with 0 when that file got a descriptor of its
// own and every closed stream is the null device, else with the failed step.
void closeGuardAndOpen(bool in, bool out, bool err)
{
    if (in)
        close(0);
    if (out)
        close(1);
    if (err)
        close(2);
    guardStandardStreams();
    const int library = open("/dev/zero", O_RDONLY);
    if (library <= 2)
        std::_Exit(1);
    if ((in && !sameFile(0, "/dev/null")) || (out && !sameFile(1, "/dev/null")) ||
        (err && !sameFile(2, "/dev/null")))
        std::_Exit(2);
    if (fcntl(1, F_GETFL) < 0 || (fcntl(1, F_GETFL) & O_ACCMODE) == O_RDONLY)
        std::_Exit(3);  // standard output must take writes
    std::_Exit(0);
}

}  // namespace

TEST(GuardStandardStreams, AClosedStreamIsReopenedOnTheNullDevice)
{
    struct Case {
        bool in, out, err;
    };
    for (const Case c : {Case{false, true, false}, Case{true, false, false}, Case{false, false, true},
             Case{true, true, false}, Case{true, true, true}}) {
        SCOPED_TRACE(testing::Message() << "closed: in " << c.in << ", out " << c.out << ", err " << c.err);
        EXPECT_EXIT(closeGuardAndOpen(c.in, c.out, c.err), testing::ExitedWithCode(0), "");
    }
}

TEST(GuardStandardStreams, OpenStreamsAreLeftAsTheyAre)
{
    struct stat before[3], after[3];
    for (int stream = 0; stream <= 2; ++stream)
        ASSERT_EQ(0, fstat(stream, &before[stream]));
    guardStandardStreams();
    for (int stream = 0; stream <= 2; ++stream) {
        ASSERT_EQ(0, fstat(stream, &after[stream]));
        EXPECT_EQ(before[stream].st_ino, after[stream].st_ino) << "stream " << stream;
        EXPECT_EQ(before[stream].st_dev, after[stream].st_dev) << "stream " << stream;
    }
}

namespace {

// In a child: standard output and error on files, guarded, a message printed on
// each with no line break, then the process ends as a killed one does, with no
// exit actions and so no flushing.
void guardPrintAndDie(const char* out, const char* err)
{
    if (!std::freopen(out, "w", stdout) || !std::freopen(err, "w", stderr))
        std::_Exit(1);
    guardStandardStreams();
    std::printf("\nImpossible de charger \" %s \"", "box.png");
    std::fprintf(stderr, "Unable to init SDL: %s", "no display");
    std::_Exit(0);
}

std::string contents(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

TEST(GuardStandardStreams, AMessageIsWrittenAsItIsPrinted)
{
    const std::string dir = testing::TempDir();
    const std::string out = dir + "guard_out.txt", err = dir + "guard_err.txt";
    EXPECT_EXIT(guardPrintAndDie(out.c_str(), err.c_str()), testing::ExitedWithCode(0), "");
    EXPECT_EQ("\nImpossible de charger \" box.png \"", contents(out));
    EXPECT_EQ("Unable to init SDL: no display", contents(err));
    std::remove(out.c_str());
    std::remove(err.c_str());
}
