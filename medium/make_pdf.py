#!/usr/bin/python3
"""Writes a one-page PDF 1.4 from a short text: its first line is the title,
the remaining lines are set below it as they are, blank lines included.

Only the standard Helvetica fonts are used, so the file embeds nothing; they
cover Windows-1252, which holds every Portuguese letter the documents need.
The output is the same for the same text: no dates, no random identifiers.

usage: make_pdf.py TEXT.txt OUT.pdf
"""

import sys

PAGE_W, PAGE_H = 595, 842  # A4 in points
MARGIN = 72
TITLE_SIZE, BODY_SIZE, LEADING = 20, 12, 16


def pdf_string(text):
    """A literal string in the fonts' WinAnsi encoding."""
    try:
        raw = text.encode("cp1252")
    except UnicodeEncodeError as e:
        sys.exit(f"make_pdf: {text!r} holds a character outside Windows-1252: {e.reason}")
    raw = raw.replace(b"\\", b"\\\\").replace(b"(", b"\\(").replace(b")", b"\\)")
    return b"(" + raw + b")"


def text_string(text):
    """A text string for the document information: UTF-16BE with its mark."""
    return b"<FEFF" + text.encode("utf-16-be").hex().upper().encode() + b">"


def page_content(title, lines):
    y = PAGE_H - MARGIN - TITLE_SIZE
    ops = [b"BT", b"/F2 %d Tf" % TITLE_SIZE, b"%d %d Td" % (MARGIN, y), pdf_string(title) + b" Tj", b"ET"]
    y -= 2 * LEADING
    ops += [b"BT", b"/F1 %d Tf" % BODY_SIZE, b"%d TL" % LEADING, b"%d %d Td" % (MARGIN, y)]
    for line in lines:
        ops.append(pdf_string(line) + b" '")
    ops.append(b"ET")
    return b"\n".join(ops) + b"\n"


def pdf_bytes(title, lines):
    content = page_content(title, lines)
    font = b"<< /Type /Font /Subtype /Type1 /BaseFont /%s /Encoding /WinAnsiEncoding >>"
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %d %d] "
        b"/Resources << /Font << /F1 5 0 R /F2 6 0 R >> >> /Contents 4 0 R >>" % (PAGE_W, PAGE_H),
        b"<< /Length %d >>\nstream\n" % len(content) + content + b"endstream",
        font % b"Helvetica",
        font % b"Helvetica-Bold",
        b"<< /Title " + text_string(title) + b" /Producer (make_pdf.py) >>",
    ]
    # The binary comment tells transfer programs the file is not plain text.
    out = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    offsets = []
    for number, body in enumerate(objects, start=1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref_at = len(out)
    out += b"xref\n0 %d\n" % (len(objects) + 1)
    out += b"0000000000 65535 f \n"  # every entry is exactly 20 bytes
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root 1 0 R /Info %d 0 R >>\n" % (len(objects) + 1, len(objects))
    out += b"startxref\n%d\n%%%%EOF\n" % xref_at
    return bytes(out)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[-1])
    with open(sys.argv[1], encoding="utf-8") as f:
        lines = f.read().splitlines()
    if not lines or not lines[0].strip():
        sys.exit(f"make_pdf: {sys.argv[1]} has no title line")
    data = pdf_bytes(lines[0], lines[1:])
    with open(sys.argv[2], "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
