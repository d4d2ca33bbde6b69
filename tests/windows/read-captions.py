#!/usr/bin/python3
"""Reads back, by OCR, the captions of a window from its screenshot:

    read-captions.py SCREENSHOT FORM.ui SCALE light|dark


Each label of the window's description (FORM.ui) that has a text of its
own is cut out of the screenshot at its place, times SCALE (1, 1.25,
1.5...), its text (light on the window's dark ground) kept alone,
enlarged, and read by tesseract in French; what is read must be
the label's text. A glyph the OCR takes for another of the same shape
(the capital I, the small l and i, the figure 1) is counted as read, but a
glyph missing, or a space gone between two words, is not. Prints each
caption that did not read whole, with what was read; exits 1 if any.
"""
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

screenshot, form, scale = sys.argv[1], sys.argv[2], float(sys.argv[3])
rows = len(sys.argv) > 4 and sys.argv[4] == "rows"

# Glyphs of one shape that OCR takes one for another at small sizes.
SAME_SHAPE = str.maketrans({c: "|" for c in "Il1i!|"})


def words(text):
    """The words of a text, what separates them (a thin apostrophe too)
    made one space."""
    kept = re.sub(r"[^\w]+", " ", text).strip()
    return kept.translate(SAME_SHAPE)


def captions(path):
    """(name, text, x, y, width, height) of each label with a text, in
    the window's coordinates, from the labels placed straight on it."""
    root = ElementTree.parse(path).getroot()
    top = root.find("widget")
    for widget in top.findall("widget"):
        if widget.get("class") != "QLabel":
            continue
        properties = {p.get("name"): p for p in widget.findall("property")}
        text = properties.get("text")
        geometry = properties.get("geometry")
        if text is None or geometry is None or text.find("string") is None:
            continue
        value = text.find("string").text or ""
        if not value.strip():
            continue
        rect = geometry.find("rect")
        box = [int(rect.find(k).text) for k in ("x", "y", "width", "height")]
        yield (widget.get("name"), value, *box)


def read(x, y, width, height, work):
    """What tesseract reads in that box of the screenshot (its row, with
    rows)."""
    crop = f"{round(width * scale)}x{round(height * scale)}+{round(x * scale)}+{round(y * scale)}"
    if rows:
        crop = f"{10 ** 5}x{round(height * scale)}+0+{round(y * scale)}"
    picture = f"{work}/caption.png"
    subprocess.run(["convert", screenshot, "-crop", crop, "+repage", "-colorspace", "gray",
                    picture], check=True)
    # The text alone, dark on white: the light text turned over, and what
    # is much darker than it (the ground, the pictures under it) white.
    # Then some five times larger, as tesseract reads best, with a white
    # margin.
    subprocess.run(["convert", picture, "-level", "70%,100%", "-negate", "-filter", "Lanczos", "-resize",
                    f"{round(500 / scale)}%", "-bordercolor", "white", "-border", "30", picture],
                   check=True)
    result = subprocess.run(["tesseract", picture, "-", "-l", "fra", "--psm", "7"],
                            check=True, capture_output=True, text=True)
    return result.stdout.strip()


failures = 0
count = 0
with tempfile.TemporaryDirectory() as work:
    for name, text, x, y, width, height in captions(form):
        count += 1
        seen = read(x, y, width, height, work)
        read_whole = f" {words(text)} " in f" {words(seen)} " if rows else words(seen) == words(text)
        if not read_whole:
            failures += 1
            print(f"{name}: « {text} » read as « {seen} »")
if count == 0:
    print(f"no caption found in {form}")
    sys.exit(1)
print(f"{count - failures} of {count} captions read whole")
sys.exit(1 if failures else 0)
