#!/usr/bin/env python3
"""Writes the old Excel workbooks (.xls) among the results fixtures, since no writer of them
comes with the system: a compound file of one stream, "Workbook", holding BIFF8 records, with
only what a reader needs (the sheets, their names and visibility, the shared strings, the date
system and a date format). Run from the repository's root:

    tests/make_xls_fixtures.py            writes tests/results_files/*.xls
    tests/make_xls_fixtures.py ROWS FILE  writes a workbook of ROWS draws to FILE
"""

import datetime
import struct
import sys

SECTOR = 512
END_OF_CHAIN = 0xFFFFFFFE
FREE = 0xFFFFFFFF
FAT_SECTOR = 0xFFFFFFFD
NO_STREAM = 0xFFFFFFFF
# Streams below this size live in the mini stream; the workbook is padded past it so that it
# never does.
MINI_CUTOFF = 4096


def record(kind, data=b""):
    return struct.pack("<HH", kind, len(data)) + data


def bof(substream):
    return record(0x0809, struct.pack("<HHHHII", 0x0600, substream, 0x0DBB, 0x07CC, 0, 0x06))


def short_string(text):
    # A sheet's name: its length in one byte, then its characters in UTF-16LE.
    return struct.pack("<BB", len(text), 1) + text.encode("utf-16-le")


def long_string(text):
    return struct.pack("<HB", len(text), 1) + text.encode("utf-16-le")


# XF 0 shows numbers in the general format; XF 1 as dates (the built-in format 14).
GENERAL, DATE = 0, 1


def xf(format_id):
    return record(0x00E0, struct.pack("<HHHBBBBIIH", 0, format_id, 0x0001, 0x20, 0, 0, 0, 0, 0,
                                      0x20C0))


class Sheet:
    def __init__(self, name, rows, hidden=False, dimensions=None):
        self.name = name
        self.rows = rows  # a list of rows, each a list of str, int, float or datetime.date
        self.hidden = hidden
        self.dimensions = dimensions  # (rows, columns) claimed, when not those of `rows`


def serial(date, from1904):
    start = datetime.date(1904, 1, 1) if from1904 else datetime.date(1899, 12, 30)
    return float((date - start).days)


def sheet_stream(sheet, strings, from1904):
    columns = max((len(row) for row in sheet.rows), default=0)
    rows, columns = sheet.dimensions or (len(sheet.rows), columns)
    body = bof(0x0010) + record(0x0200, struct.pack("<IIHHH", 0, rows, 0, columns, 0))
    for r, row in enumerate(sheet.rows):
        for c, value in enumerate(row):
            if isinstance(value, str):
                if value not in strings:
                    strings.append(value)
                body += record(0x00FD, struct.pack("<HHHI", r, c, GENERAL, strings.index(value)))
            elif isinstance(value, datetime.date):
                body += record(0x0203, struct.pack("<HHHd", r, c, DATE, serial(value, from1904)))
            elif isinstance(value, int) and 0 <= value < (1 << 29):
                # An RK value: a whole number shifted left by two, with the integer bit.
                body += record(0x027E, struct.pack("<HHHI", r, c, GENERAL, (value << 2) | 2))
            else:
                body += record(0x0203, struct.pack("<HHHd", r, c, GENERAL, float(value)))
    return body + record(0x000A)


def workbook_stream(sheets, from1904):
    strings = []
    streams = [sheet_stream(sheet, strings, from1904) for sheet in sheets]
    total = sum(sum(1 for row in sheet.rows for value in row if isinstance(value, str))
                for sheet in sheets)
    sst = struct.pack("<II", total, len(strings)) + b"".join(long_string(s) for s in strings)
    # A record holds at most 8224 bytes; the rest of the table goes on in CONTINUE records,
    # each starting a string afresh (the strings here are short and never split).
    sst_records = b""
    chunk = sst[:8]
    for text in strings:
        piece = long_string(text)
        if len(chunk) + len(piece) > 8224:
            sst_records += record(0x00FC if not sst_records else 0x003C, chunk)
            chunk = b""
        chunk += piece
    sst_records += record(0x00FC if not sst_records else 0x003C, chunk)

    def globals_with(offsets):
        head = bof(0x0005) + record(0x0042, struct.pack("<H", 1200))
        head += record(0x0022, struct.pack("<H", 1 if from1904 else 0))
        head += xf(0) + xf(14)
        for sheet, offset in zip(sheets, offsets):
            head += record(0x0085, struct.pack("<IBB", offset, 1 if sheet.hidden else 0, 0)
                           + short_string(sheet.name))
        return head + sst_records + record(0x000A)

    size = len(globals_with([0] * len(sheets)))
    offsets = []
    for stream in streams:
        offsets.append(size)
        size += len(stream)
    data = globals_with(offsets) + b"".join(streams)
    return data + b"\0" * max(0, MINI_CUTOFF - len(data))


def compound_file(stream):
    sectors = (len(stream) + SECTOR - 1) // SECTOR
    fat_sectors = 1
    while fat_sectors * (SECTOR // 4) < fat_sectors + 1 + sectors:
        fat_sectors += 1
    if fat_sectors > 109:
        raise SystemExit("the workbook is too large for a header's list of FAT sectors")
    fat = [FAT_SECTOR] * fat_sectors + [END_OF_CHAIN]
    first = fat_sectors + 1
    fat += [first + i + 1 for i in range(sectors - 1)] + [END_OF_CHAIN]
    fat += [FREE] * (fat_sectors * (SECTOR // 4) - len(fat))

    header = b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + b"\0" * 16
    header += struct.pack("<HHHHH", 0x003E, 0x0003, 0xFFFE, 9, 6) + b"\0" * 6
    header += struct.pack("<IIIIIIIII", 0, fat_sectors, fat_sectors, 0, MINI_CUTOFF,
                          END_OF_CHAIN, 0, END_OF_CHAIN, 0)
    header += struct.pack("<109I", *(list(range(fat_sectors)) + [FREE] * (109 - fat_sectors)))

    def entry(name, kind, child, start, size):
        encoded = (name + "\0").encode("utf-16-le") if name else b""
        return (encoded.ljust(64, b"\0") + struct.pack("<HBB", len(encoded), kind, 1)
                + struct.pack("<III", NO_STREAM, NO_STREAM, child) + b"\0" * 36
                + struct.pack("<IQ", start, size))

    directory = entry("Root Entry", 5, 1, END_OF_CHAIN, 0)
    directory += entry("Workbook", 2, NO_STREAM, first, len(stream))
    directory += entry("", 0, NO_STREAM, 0, 0) * 2
    body = struct.pack("<%dI" % len(fat), *fat) + directory
    return header + body + stream.ljust(sectors * SECTOR, b"\0")


def write(path, sheets, from1904=False):
    with open(path, "wb") as out:
        out.write(compound_file(workbook_stream(sheets, from1904)))


def draws(count, first=datetime.date(1990, 1, 1)):
    rows = [["Date", "N1", "N2", "N3", "N4", "N5"]]
    for i in range(count):
        balls = sorted({(i * k * 7 + k * 3) % 35 + 1 for k in range(1, 40)})[:5]
        rows.append([first + datetime.timedelta(days=i)] + balls)
    return rows


def main():
    if len(sys.argv) == 3:
        write(sys.argv[2], [Sheet("Draws", draws(int(sys.argv[1])))])
        return
    folder = "tests/results_files/"
    # The draws of the other families' files: 1997-02-26, which the built-in history holds, and
    # three after it; numbers as numbers (one as text), the jackpot a fraction or a large number.
    header = ["Draw date", "N1", "N2", "N3", "N4", "N5", "Jackpot"]
    shown = [header,
             [datetime.date(1997, 2, 26), 8, 17, 19, 28, 29, 125000.5],
             [datetime.date(1997, 3, 1), 5, 7, 24, 27, 35, 90000],
             [datetime.date(1997, 3, 5), 2, 11, 19, 30, "33", 1.25e7],
             [datetime.date(1997, 3, 8), 1, 9, 14, 22, 34, 2.5]]
    # Kept out of sight by whoever made the workbook: the same first draw, other numbers.
    hidden = [header, [datetime.date(1997, 3, 1), 1, 2, 3, 4, 6, 0]]
    write(folder + "workbook_old_xls.xls",
          [Sheet("Old draws", hidden, hidden=True), Sheet("Draws", shown)])
    write(folder + "workbook_old_xls_1904.xls", [Sheet("Draws", shown)], from1904=True)
    # Claims a sheet of 65536 rows and 256 columns while it holds two cells: read as it claims,
    # it would take millions of cells before the first value.
    write(folder + "hostile_old_xls_dimensions.xls",
          [Sheet("Draws", shown[:2], dimensions=(65536, 256))])


if __name__ == "__main__":
    main()
