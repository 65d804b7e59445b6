#!/usr/bin/python3
"""Reads one value back from what ansible-playbook printed.

ansible-core 2.14 as Debian 12 ships it has no JSON stdout callback (that one
lives in the ansible.posix collection), so the test runs the default callback
with `-v` and callback_result_format=json: every task result is then its
status word, the host and the result as a JSON object (on one line, except
for debug's, which is always indented over several); the recap ends the
output.

    play_results.py <output> <task name> <field>
        the field of localhost's result of that task, as JSON; the field
        "status" is the status word (ok, changed, skipping, fatal); "absent"
        when the task never came up (the play ended before it)
    play_results.py <output> --recap <counter>
        a counter of localhost's line in the PLAY RECAP (ok, changed, failed...)
"""
import json
import re
import sys

HOST = "localhost"
TASK = re.compile(r"^TASK \[(.*)\] \**$")
# The result's JSON starts at group 2 and may run on over the following lines.
RESULT = re.compile(r"^(ok|changed|skipping|fatal|failed): \[" + re.escape(HOST) + r"\](?:: FAILED!)? => (\{)")
RECAP = re.compile(r"^" + re.escape(HOST) + r"\s+:\s+(.*)$")


def parse(text):
    tasks, recap, task = {}, None, None
    decoder = json.JSONDecoder()
    pos = 0
    while pos < len(text):
        end = text.find("\n", pos)
        end = len(text) if end < 0 else end
        line = text[pos:end]
        if m := TASK.match(line):
            task = m.group(1)
        elif line.startswith("PLAY RECAP"):
            task = None
        elif task is None and (m := RECAP.match(line)):
            recap = {k: int(v) for k, v in re.findall(r"(\w+)=(\d+)", m.group(1))}
        elif task is not None and (m := RESULT.match(line)):
            result, end = decoder.raw_decode(text, pos + m.start(2))
            result["status"] = m.group(1)
            tasks[task] = result
        pos = end + 1
    return tasks, recap


def main(path, what, field):
    with open(path, encoding="utf-8", errors="replace") as f:
        tasks, recap = parse(f.read())
    if what == "--recap":
        if recap is None or field not in recap:
            sys.exit(f"play_results: no recap counter {field!r} for {HOST} in {path}")
        print(recap[field])
    elif what in tasks:
        print(json.dumps(tasks[what].get(field)))
    else:
        print("absent")


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
