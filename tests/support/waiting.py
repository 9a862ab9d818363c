"""Waiting in the window tests (on X and under Wine) for the event each step needs.

A step waits for what it needs to see (a window, a record, a box closing),
never for a time. The limit is the same for every wait and only ends a test
whose event never comes: it leaves room for a machine busy with builds of its
own, where a window that shows in a second when the machine is idle may take
a minute. ZUK_TEST_WAIT_S sets another limit, in seconds.

A wait that runs out says what it waited for, how long, and what it saw last.
"""

import os
import subprocess
import time

LIMIT_S = float(os.environ.get("ZUK_TEST_WAIT_S") or 180)

# Looks that fail now and then on a loaded machine (a probe program that did
# not get to answer in time) are looked at again; the failure is what was seen.
PASSING_FAILURES = (subprocess.CalledProcessError, subprocess.TimeoutExpired)


class WaitTimedOut(AssertionError):
    pass


def _shown(value, width=600):
    text = repr(value)
    return text if len(text) <= width else text[:width] + " ..."


def wait_for(what, probe, limit=None, interval=0.1):
    """probe()'s first true result, looked for every interval seconds.

    Raises WaitTimedOut when limit seconds (default LIMIT_S) pass without one."""
    limit = LIMIT_S if limit is None else limit
    deadline = time.monotonic() + limit
    seen = "nothing: not looked yet"
    while True:
        try:
            value = probe()
        except PASSING_FAILURES as error:
            seen = f"the look failed: {error}"
        else:
            if value:
                return value
            seen = _shown(value)
        if time.monotonic() >= deadline:
            raise WaitTimedOut(f"timed out after {limit:g}s waiting for {what}; last seen: {seen}")
        time.sleep(interval)


def wait_for_exit(what, process):
    """The exit status of a started program (a subprocess.Popen), once it has ended."""
    wait_for(what, lambda: process.poll() is not None)
    return process.returncode
