#!/usr/bin/python3
"""Writes the link order of the code that runs from a program's start to its rest.

Reads callgrind outputs (valgrind --tool=callgrind --demangle=no) and writes, one a
line, the symbol of every function that ran in the given files (a program, a library:
named by their file names, commas between), those of the first output first, in the
order it lists them, then those only the next ones ran. The linker puts these
functions side by side at the head of the code: the pages the start touches are then
few, and code a program never runs at rest is never mapped in.

    tools/start-order.py OUT FILE[,FILE...]=CALLGRIND_OUT [FILE[,FILE...]=CALLGRIND_OUT ...]
"""
import re
import sys

ENTRY = re.compile(r'^(c?ob|c?fn)=\((\d+)\)(?: (.*))?$')


def functions_of(path, files):
    """The raw symbols of the functions that ran in the objects of these file names."""
    objects, functions, current, ran = {}, {}, None, []
    seen = set()
    with open(path, errors='replace') as data:
        for line in data:
            match = ENTRY.match(line.rstrip('\n'))
            if not match:
                continue
            kind, ident, name = match.groups()
            table = objects if kind.endswith('ob') else functions
            if name:
                table[ident] = name
            if kind == 'ob':
                current = objects.get(ident, '')
            elif kind == 'fn' and current.rsplit('/', 1)[-1] in files:
                symbol = functions[ident].split("'", 1)[0]  # "'2": a recursion level
                # Nameless code and valgrind's own entries cannot be placed.
                if symbol.startswith('0x') or symbol.startswith('(') or symbol in seen:
                    continue
                seen.add(symbol)
                ran.append(symbol)
    return ran


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    order, seen = [], set()
    for pair in argv[2:]:
        files, path = pair.split('=', 1)
        for symbol in functions_of(path, files.split(',')):
            if symbol not in seen:
                seen.add(symbol)
                order.append(symbol)
    with open(argv[1], 'w') as out:
        out.write('\n'.join(order) + '\n')
    print(f'{len(order)} functions written to {argv[1]}')


if __name__ == '__main__':
    main(sys.argv)
