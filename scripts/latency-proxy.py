#!/usr/bin/python3
"""A loopback TCP proxy that holds every chunk for a while in each direction, so that a program
on this machine meets the round trips of a distant backend (TLS handshakes included: the proxy
sees only bytes). Kernel traffic shaping needs privileges these machines do not give.

    scripts/latency-proxy.py --listen 127.0.0.1:0 --target 127.0.0.1:8443 --delay-ms 75 [--log FILE]

--delay-ms is one way: 75 gives a round trip of 150 ms. Each chunk read from one side is written
to the other side --delay-ms after it arrived, in order; the end of a stream is passed on the
same way. Prints "latency-proxy listening on HOST:PORT" once it listens (port 0 picks one) and
nothing else on standard output. With --log, one line per chunk passed on:

    <forwarded> <arrived> <connection> <c2s|s2c> <bytes>

times in seconds of the monotonic clock (CLOCK_MONOTONIC, comparable between processes), c2s
from the client to the target, s2c back; the end of a stream is a chunk of 0 bytes. SIGTERM and
SIGINT stop it.
"""
import argparse
import asyncio
import itertools
import signal
import socket
import sys
import time


def address(text):
    host, _, port = text.rpartition(":")
    if not host or not port.isdigit():
        raise argparse.ArgumentTypeError("expected HOST:PORT, got %r" % text)
    return host.strip("[]"), int(port)


class ChunkLog:
    def __init__(self, path):
        self.file = open(path, "a", buffering=1, encoding="ascii") if path else None

    def write(self, forwarded, arrived, connection, direction, size):
        if self.file:
            self.file.write("%.6f %.6f %d %s %d\n" % (forwarded, arrived, connection, direction, size))


def no_delay(writer):
    sock = writer.get_extra_info("socket")
    if sock is not None:
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)


async def pass_on(reader, writer, delay, log, connection, direction):
    """Reads chunks from reader and writes each to writer `delay` seconds after it arrived."""
    queue = asyncio.Queue()

    async def forward():
        while True:
            arrived, data = await queue.get()
            wait = arrived + delay - time.monotonic()
            if wait > 0:
                await asyncio.sleep(wait)
            try:
                if data:
                    writer.write(data)
                    await writer.drain()
                elif writer.can_write_eof():
                    writer.write_eof()
            except (ConnectionError, OSError):
                return
            log.write(time.monotonic(), arrived, connection, direction, len(data))
            if not data:
                return

    forwarding = asyncio.create_task(forward())
    try:
        while True:
            try:
                data = await reader.read(65536)
            except (ConnectionError, OSError):
                data = b""
            queue.put_nowait((time.monotonic(), data))
            if not data:
                break
        await forwarding
    finally:
        forwarding.cancel()


async def serve(options, log):
    connections = itertools.count(1)
    delay = options.delay_ms / 1000.0

    async def handle(client_reader, client_writer):
        connection = next(connections)
        try:
            target_reader, target_writer = await asyncio.open_connection(*options.target)
        except OSError:
            client_writer.close()
            return
        for writer in (client_writer, target_writer):
            no_delay(writer)
        try:
            await asyncio.gather(
                pass_on(client_reader, target_writer, delay, log, connection, "c2s"),
                pass_on(target_reader, client_writer, delay, log, connection, "s2c"))
        finally:
            for writer in (client_writer, target_writer):
                writer.close()

    server = await asyncio.start_server(handle, *options.listen)
    host, port = server.sockets[0].getsockname()[:2]
    print("latency-proxy listening on %s:%d" % (host, port), flush=True)
    stop = asyncio.Event()
    loop = asyncio.get_running_loop()
    for name in (signal.SIGTERM, signal.SIGINT):
        loop.add_signal_handler(name, stop.set)
    async with server:
        await stop.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--listen", type=address, required=True, help="HOST:PORT to listen on (port 0: any)")
    parser.add_argument("--target", type=address, required=True, help="HOST:PORT to pass connections on to")
    parser.add_argument("--delay-ms", type=float, default=0.0, help="time each chunk is held, one way")
    parser.add_argument("--log", help="file to append one line per chunk to")
    options = parser.parse_args()
    if options.delay_ms < 0:
        parser.error("--delay-ms must not be negative")
    asyncio.run(serve(options, ChunkLog(options.log)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
