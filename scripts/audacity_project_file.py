"""The realtime effects an Audacity 3.2 project (.aup3) stores, for scripts/audacity-lv2-check.py. The project is
an SQLite file; its document is the project's XML in Audacity's binary form: a dictionary of names, then fields
(start tag, end tag, attribute of some type, raw text), each naming its tag or attribute by an ID from the
dictionary, strings in UTF-32 (or UTF-16, as the character-size field says).
"""

import sqlite3
import struct

# Field kinds of Audacity's binary XML that carry one attribute value: the layout after the kind byte (the name's
# ID first) and how the value reads as text.
VALUE_FIELDS = {
    4: ("<Hi", str),           # int
    5: ("<HB", str),           # bool
    6: ("<Hi", str),           # long (stored in 32 bits)
    7: ("<Hq", str),           # long long
    8: ("<HI", str),           # size_t (stored in 32 bits)
    9: ("<Hfi", repr),         # float, then the digits it was written with
    10: ("<Hdi", repr),        # double, then the digits
}
CHAR_SIZE, START_TAG, END_TAG, STRING, DATA, RAW, PUSH, POP, NAME = 0, 1, 2, 3, 11, 12, 13, 14, 15


def read_fields(blobs):
    """The project's XML as a list of ("start" | "end", tag, None) and ("attr", name, text)."""
    names, events, char_size = {}, [], 4
    for blob in blobs:
        position = 0

        def text(start, length):
            return blob[start:start + length].decode("utf-32-le" if char_size == 4 else "utf-16-le")

        while position < len(blob):
            kind = blob[position]
            position += 1
            if kind == CHAR_SIZE:
                char_size = blob[position]
                position += 1
            elif kind == NAME:
                ident, length = struct.unpack_from("<HH", blob, position)
                names[ident] = text(position + 4, length)
                position += 4 + length
            elif kind in (START_TAG, END_TAG):
                (ident,) = struct.unpack_from("<H", blob, position)
                events.append(("start" if kind == START_TAG else "end", names[ident], None))
                position += 2
            elif kind == STRING:
                ident, length = struct.unpack_from("<HI", blob, position)
                events.append(("attr", names[ident], text(position + 6, length)))
                position += 6 + length
            elif kind in VALUE_FIELDS:
                layout, as_text = VALUE_FIELDS[kind]
                ident, value = struct.unpack_from(layout, blob, position)[:2]
                events.append(("attr", names[ident], as_text(value)))
                position += struct.calcsize(layout)
            elif kind in (DATA, RAW):
                (length,) = struct.unpack_from("<I", blob, position)
                position += 4 + length
            elif kind not in (PUSH, POP):
                raise ValueError(f"unknown field {kind} in the project document")
    return events


def realtime_effects(path):
    """[(effect id, {parameter name: value text})] of the realtime effects stored in an .aup3 project, in order:
    <effect id="..."><parameters><parameter name="..." value="..."/>...</parameters></effect>."""
    connection = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    try:
        blobs = connection.execute("SELECT dict, doc FROM project").fetchone()
    finally:
        connection.close()

    effects, tags, parameter = [], [], {}
    for kind, name, value in read_fields(blobs):
        if kind == "start":
            tags.append(name)
            if name == "effect":
                effects.append(["", {}])
            parameter = {}
        elif kind == "end":
            tags.pop()
        elif effects and tags[-1] == "effect" and name == "id":
            effects[-1][0] = value
        elif effects and tags[-1] == "parameter":
            parameter[name] = value
            if "name" in parameter and "value" in parameter:
                effects[-1][1][parameter["name"]] = parameter["value"]
    return [(ident, values) for ident, values in effects]
