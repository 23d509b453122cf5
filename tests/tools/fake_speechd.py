#!/usr/bin/env python3
"""A speech server for the window tests: speaks the speech-dispatcher protocol
(SSIP) on a private unix socket and writes each SPEAK's text, whole, as one
line of the log, before it replies; every other command is logged as
"# COMMAND" and answered with success. Nothing is said aloud.

    fake_speechd.py SOCKET LOG [--silent | --times]

--silent accepts connections and never answers: a server that hangs.
--times starts each sentence's line with the CLOCK_MONOTONIC time, in
nanoseconds, at which its end arrived, and a blank (for the benchmarks).
The socket is ready once it exists. Serves until killed."""
import os
import socket
import sys
import threading
import time

path, log_path = sys.argv[1], sys.argv[2]
silent = '--silent' in sys.argv[3:]
times = '--times' in sys.argv[3:]
log_lock = threading.Lock()
log = open(log_path, 'a', encoding='utf-8')


def write(line):
    with log_lock:
        log.write(line + '\n')
        log.flush()


def serve(connection):
    data = b''
    receiving = False
    with connection:
        while True:
            chunk = connection.recv(65536)
            if not chunk:
                return
            if silent:
                continue
            data += chunk
            while True:
                if receiving:
                    end = data.find(b'\r\n.\r\n')
                    arrived = time.monotonic_ns()
                    if end < 0:
                        break
                    text, data = data[:end], data[end + 5:]
                    # A line starting with ".." stands for one starting with ".".
                    lines = [line[1:] if line.startswith(b'..') else line for line in text.split(b'\r\n')]
                    text = b'\n'.join(lines).decode('utf-8', 'replace')
                    write(f'{arrived} {text}' if times else text)
                    receiving = False
                    connection.sendall(b'225-1\r\n225 OK MESSAGE QUEUED\r\n')
                    continue
                end = data.find(b'\r\n')
                if end < 0:
                    break
                command, data = data[:end].decode('utf-8', 'replace'), data[end + 2:]
                if command.upper() == 'SPEAK':
                    receiving = True
                    connection.sendall(b'230 OK RECEIVING DATA\r\n')
                elif command.upper() == 'QUIT':
                    write('# QUIT')
                    connection.sendall(b'231 HAPPY HACKING\r\n')
                    return
                else:
                    write('# ' + command)
                    connection.sendall(b'200 OK\r\n')


if os.path.exists(path):
    os.unlink(path)
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(path + '.new')
server.listen(8)
os.rename(path + '.new', path)
while True:
    client, _ = server.accept()
    threading.Thread(target=serve, args=(client,), daemon=True).start()
