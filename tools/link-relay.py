#!/usr/bin/env python3
"""A TCP relay that holds each direction of the game link back by a delay with jitter.

    tools/link-relay.py --listen 21401 --to 127.0.0.1:21400 --delay 75 --jitter 20

The guest connects to the relay's port; the relay connects to the host's link port and passes
the bytes both ways, each chunk released DELAY +- JITTER ms (uniform) after it arrived, but
never before a chunk that arrived earlier: bytes keep their order, as on a real TCP link, so a
chunk held back by the jitter holds back those behind it. A side that closes is closed on the
other side once its last bytes are through. Runs until killed (SIGTERM or SIGINT).
"""
import argparse
import asyncio
import random
import signal
import sys
import time


class Schedule:
    """When each chunk of one direction goes out: arrival + delay +- jitter, in arrival order."""

    def __init__(self, delay_ms, jitter_ms, rng=None):
        if delay_ms < 0 or jitter_ms < 0:
            raise ValueError("delay and jitter are never negative")
        self.delay = delay_ms / 1000.0
        self.jitter = jitter_ms / 1000.0
        self.rng = rng or random.Random()
        self.last = float("-inf")

    def release(self, arrival):
        """The time the chunk that arrived at `arrival` (seconds) is sent on."""
        wait = self.delay
        if self.jitter:
            wait += self.rng.uniform(-self.jitter, self.jitter)
        at = max(arrival + max(wait, 0.0), self.last)
        self.last = at
        return at


async def _pump(reader, writer, schedule, clock):
    """Reads one direction and writes it on as its schedule says; closes the far side at EOF."""
    queue = asyncio.Queue()

    async def read():
        try:
            while True:
                data = await reader.read(65536)
                now = clock()
                await queue.put((schedule.release(now), data))
                if not data:
                    return
        except (ConnectionError, OSError):
            await queue.put((schedule.release(clock()), b""))

    async def write():
        try:
            while True:
                at, data = await queue.get()
                wait = at - clock()
                if wait > 0:
                    await asyncio.sleep(wait)
                if not data:
                    if writer.can_write_eof():
                        writer.write_eof()
                    await writer.drain()
                    return
                writer.write(data)
                await writer.drain()
        except (ConnectionError, OSError):
            pass

    await asyncio.gather(read(), write())


async def _serve_one(guest_reader, guest_writer, target, delay, jitter, seed, clock):
    host, port = target
    try:
        host_reader, host_writer = await asyncio.open_connection(host, port)
    except OSError as error:
        print(f"link-relay: cannot reach {host}:{port}: {error}", file=sys.stderr)
        guest_writer.close()
        return
    rng = random.Random(seed)
    up = Schedule(delay, jitter, random.Random(rng.random()))
    down = Schedule(delay, jitter, random.Random(rng.random()))
    try:
        await asyncio.gather(
            _pump(guest_reader, host_writer, up, clock),
            _pump(host_reader, guest_writer, down, clock),
        )
    finally:
        for writer in (host_writer, guest_writer):
            writer.close()


async def start_relay(listen_host, listen_port, target, delay, jitter, seed=None, clock=time.monotonic):
    """Starts the relay; returns the asyncio server (its sockets tell the port it listens on)."""
    seeds = random.Random(seed)

    async def accept(reader, writer):
        await _serve_one(reader, writer, target, delay, jitter, seeds.random(), clock)

    return await asyncio.start_server(accept, listen_host, listen_port)


def _target(text):
    host, _, port = text.rpartition(":")
    if not host or not port.isdigit():
        raise argparse.ArgumentTypeError("give HOST:PORT")
    return host.strip("[]"), int(port)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--listen", type=int, required=True, help="port the guest connects to")
    parser.add_argument("--bind", default="127.0.0.1", help="address to listen on (127.0.0.1)")
    parser.add_argument("--to", type=_target, required=True, help="the host's link, HOST:PORT")
    parser.add_argument("--delay", type=float, default=0.0, help="one-way delay in ms (0)")
    parser.add_argument("--jitter", type=float, default=0.0, help="+- this many ms (0)")
    parser.add_argument("--seed", type=int, default=None, help="seed of the jitter's draws")
    args = parser.parse_args(argv)
    if args.delay < 0 or args.jitter < 0:
        parser.error("--delay and --jitter are never negative")

    async def run():
        server = await start_relay(args.bind, args.listen, args.to, args.delay, args.jitter, args.seed)
        stop = asyncio.Event()
        loop = asyncio.get_running_loop()
        for sig in (signal.SIGTERM, signal.SIGINT):
            loop.add_signal_handler(sig, stop.set)
        print(f"link-relay: {args.bind}:{args.listen} -> {args.to[0]}:{args.to[1]},"
              f" {args.delay:g} +- {args.jitter:g} ms each way", flush=True)
        async with server:
            await stop.wait()

    asyncio.run(run())


if __name__ == "__main__":
    main()
