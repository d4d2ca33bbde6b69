#!/usr/bin/python3
"""Reads back, by OCR, the texts of a window from its screenshot:

    read-captions.py SCREENSHOT SCALE FORM.ui [rows]
    read-captions.py SCREENSHOT SCALE --says TEXT...

With FORM.ui, each label of the window's description that has a text of
its own is cut out of the screenshot at its place, times SCALE (1, 1.25,
1.5...), its text (light on the window's dark ground) kept alone,
enlarged, and read by tesseract in French: what is read must be the
label's text. With "rows", for a window that places its labels across
itself as it opens (the about box), the label's whole row across the
window is read, and must hold the label's text. With --says, the whole
window (dark text on a light ground, as a message box) is read, and must
hold each TEXT.

A glyph the OCR takes for another of the same shape (the capital I, the
small l and i, the figure 1) is counted as read, but a glyph missing, or
a space gone between two words, is not. Prints each text that did not
read whole, with what was read; exits 1 if any.
"""
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

screenshot, scale = sys.argv[1], float(sys.argv[2])
says = sys.argv[3] == "--says"
form = None if says else sys.argv[3]
rows = not says and len(sys.argv) > 4 and sys.argv[4] == "rows"

# Glyphs of one shape that OCR takes one for another at small sizes.
SAME_SHAPE = str.maketrans({c: "|" for c in "Il1i!|"})


def words(text):
    """The words of a text, what separates them (a thin apostrophe too)
    made one space."""
    kept = re.sub(r"[^\w]+", " ", text).strip()
    return kept.translate(SAME_SHAPE)


def holds(read, text):
    """Whether what was read holds the text, word for word."""
    return f" {words(text)} " in f" {words(read)} "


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


def tesseract(picture, layout):
    result = subprocess.run(["tesseract", picture, "-", "-l", "fra", "--psm", layout],
                            check=True, capture_output=True, text=True)
    return " ".join(result.stdout.split())


def read(x, y, width, height, work):
    """What tesseract reads in that box of the screenshot (its row, with
    rows)."""
    crop = f"{round(width * scale)}x{round(height * scale)}+{round(x * scale)}+{round(y * scale)}"
    if rows:
        crop = f"{10 ** 5}x{round(height * scale)}+0+{round(y * scale)}"
    picture = f"{work}/caption.png"
    # The text alone, dark on white: the light text turned over, and what
    # is much darker than it (the ground, the pictures under it) white.
    # Then some five times larger, as tesseract reads best, with a white
    # margin.
    subprocess.run(["convert", screenshot, "-crop", crop, "+repage", "-colorspace", "gray",
                    "-level", "70%,100%", "-negate", "-filter", "Lanczos", "-resize",
                    f"{round(500 / scale)}%", "-bordercolor", "white", "-border", "30", picture],
                   check=True)
    return tesseract(picture, "7")


def read_window(work):
    """What tesseract reads in the whole window, dark text on light."""
    picture = f"{work}/window.png"
    subprocess.run(["convert", screenshot, "-colorspace", "gray", "-filter", "Lanczos",
                    "-resize", f"{round(300 / scale)}%", picture], check=True)
    return tesseract(picture, "6")


failures = 0
count = 0
with tempfile.TemporaryDirectory() as work:
    if says:
        seen = read_window(work)
        for text in sys.argv[4:]:
            count += 1
            if not holds(seen, text):
                failures += 1
                print(f"« {text} » is not in what was read: « {seen} »")
    else:
        for name, text, x, y, width, height in captions(form):
            count += 1
            seen = read(x, y, width, height, work)
            if not (holds(seen, text) if rows else words(seen) == words(text)):
                failures += 1
                print(f"{name}: « {text} » read as « {seen} »")
if count == 0:
    print(f"no text to read in {form}")
    sys.exit(1)
print(f"{count - failures} of {count} texts read whole")
sys.exit(1 if failures else 0)
