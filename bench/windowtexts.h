/*
 * Keeps the drawn content apart from the code that draws it, as one constant table with a row per
 * piece of text. One reference program walks it in a paint event and draws each row with QPainter,
 * the other builds a QLabel per row; both loop over the whole array, so a row added or removed
 * needs no count changed elsewhere. Since they share the table, any edit to it shifts both timings
 * together.
 */
#pragma once

// The texts the main window shows as it opens, in the fonts it asks for (by
// the names the window was drawn with) and at their places: the captions,
// labels, field values and chart texts of the start values, 125/80 and
// 120/70, both arms classed normal. The references of the start-up draw
// them.

struct Text {
    // Read as Latin-1 and used as a font request, not as proof that the font is installed: the
    // painter resolves it through designFont(), the labels through Qt's substitutions. Both routes
    // provide for "Arial" and "MS Sans Serif"; another family would be left to Qt's font matching.
    const char *family;
    // Goes to setPixelSize(), so it must be above zero and is not a point size.
    int pixels;
    bool bold;
    // In window coordinates, within 792 by 566. The text is left-aligned and centred vertically in
    // this rectangle, so y is its top edge and not the baseline: y 78 with height 25 centres the
    // text near 90.
    int x, y, width, height;
    // Decoded with fromUtf8(), unlike the family, so the accented letters need this source
    // compiled with UTF-8 literals.
    const char *text;
};

// The figures are literals, so a changed reading must be carried by hand into the rows that depend
// on it. On the right, 125 - 80 = 45, 45 / 125 = 0,36 and 80 + 45 / 3 = 95; on the left, 120 - 70
// = 50, 50 / 120 = 0,4166… and 70 + 50 / 3 = 86,66…. The gaps between the arms are 125 - 120 = 5
// and 80 - 70 = 10. The left chart's texts sit 210 pixels right of their right-arm counterparts,
// as 380 and 590 for "PAS".
inline const Text windowTexts[] = {
    {"Arial", 24, false, 30, 78, 425, 25, "Interprétation des chiffres tensionnels"},
    {"Arial", 11, false, 456, 84, 315, 13, "Écart entre les bras : PAS 5 mmHg, PAD 10 mmHg"},
    {"Arial", 11, false, 456, 98, 315, 13, "Écart systolique inférieur à 10 mmHg"},
    {"Arial", 19, false, 140, 506, 513, 25, "Logiciel conçu par le Dr Jean-Marc Delorme"},
    {"Arial", 19, false, 140, 528, 513, 25, "jm.delorme@pulsidor-cardio.fr"},
    {"Arial", 11, false, 431, 58, 57, 18, "Nouveau"},
    {"Arial", 11, false, 487, 58, 57, 18, "Calculer"},
    {"Arial", 11, false, 545, 58, 55, 18, "Imprimer"},
    {"Arial", 11, false, 601, 58, 55, 18, "A propos"},
    {"Arial", 11, false, 657, 58, 55, 18, "Aide"},
    {"Arial", 11, false, 713, 58, 55, 18, "Quitter"},
    {"Arial", 11, false, 30, 119, 63, 20, "Nom"},
    {"Arial", 11, false, 30, 143, 99, 20, "Prénom"},
    {"Arial", 11, false, 30, 167, 99, 20, "Date de naissance"},
    {"Arial", 11, false, 30, 191, 99, 20, "Date de l' examen"},
    {"Arial", 11, true, 30, 215, 155, 20, "Pression humérale droite"},
    {"Arial", 11, false, 30, 235, 99, 20, "Pression systolique"},
    {"Arial", 11, false, 188, 235, 33, 20, "mmHg"},
    {"Arial", 11, false, 30, 259, 107, 20, "Pression diastolique"},
    {"Arial", 11, false, 188, 259, 33, 20, "mmHg"},
    {"Arial", 11, false, 30, 283, 107, 20, "Pression pulsée"},
    {"Arial", 11, false, 188, 283, 33, 20, "mmHg"},
    {"Arial", 11, false, 30, 307, 139, 20, "Indice de pression pulsée"},
    {"Arial", 11, false, 30, 331, 107, 20, "Pression moyenne"},
    {"Arial", 11, false, 188, 331, 33, 20, "mmHg"},
    {"Arial", 11, true, 30, 355, 155, 20, "Pression humérale gauche"},
    {"Arial", 11, false, 30, 375, 99, 20, "Pression systolique"},
    {"Arial", 11, false, 188, 375, 33, 20, "mmHg"},
    {"Arial", 11, false, 30, 399, 107, 20, "Pression diastolique"},
    {"Arial", 11, false, 188, 399, 33, 20, "mmHg"},
    {"Arial", 11, false, 30, 423, 107, 20, "Pression pulsée"},
    {"Arial", 11, false, 188, 423, 33, 20, "mmHg"},
    {"Arial", 11, false, 30, 447, 139, 20, "Indice de pression pulsée"},
    {"Arial", 11, false, 30, 471, 107, 20, "Pression moyenne"},
    {"Arial", 11, false, 188, 471, 33, 20, "mmHg"},
    {"MS Sans Serif", 11, false, 239, 119, 101, 19, "MARLOUBET"},
    {"MS Sans Serif", 11, false, 239, 143, 101, 19, "Rurirero"},
    {"MS Sans Serif", 11, false, 239, 167, 101, 19, "12/09/1971"},
    {"MS Sans Serif", 11, false, 239, 191, 101, 19, "20/12/2026"},
    {"MS Sans Serif", 11, false, 239, 235, 85, 20, "125"},
    {"MS Sans Serif", 11, false, 239, 259, 85, 20, "80"},
    {"MS Sans Serif", 11, false, 239, 283, 101, 19, "45"},
    {"MS Sans Serif", 11, false, 239, 307, 101, 19, "0,36"},
    {"MS Sans Serif", 11, false, 239, 331, 101, 19, "95"},
    {"MS Sans Serif", 11, false, 239, 374, 85, 20, "120"},
    {"MS Sans Serif", 11, false, 239, 398, 85, 20, "70"},
    {"MS Sans Serif", 11, false, 239, 423, 101, 19, "50"},
    {"MS Sans Serif", 11, false, 239, 447, 101, 19, "0,416666666666667"},
    {"MS Sans Serif", 11, false, 239, 471, 101, 19, "86,6666666666667"},
    {"Arial", 19, false, 368, 128, 185, 33, "Bras droit"},
    {"Arial", 19, false, 578, 128, 185, 33, "Bras gauche"},
    {"Arial", 16, true, 364, 164, 193, 20, "Pression normale"},
    {"Arial", 16, true, 574, 164, 193, 20, "Pression normale"},
    {"Arial", 11, false, 380, 460, 50, 14, "PAS"},
    {"Arial", 11, false, 440, 460, 50, 14, "PAD"},
    {"Arial", 11, false, 500, 460, 50, 14, "PAP"},
    {"Arial", 11, false, 590, 460, 50, 14, "PAS"},
    {"Arial", 11, false, 650, 460, 50, 14, "PAD"},
    {"Arial", 11, false, 710, 460, 50, 14, "PAP"},
    {"Arial", 11, false, 385, 200, 30, 14, "125"},
    {"Arial", 11, false, 445, 260, 30, 14, "80"},
    {"Arial", 11, false, 505, 380, 30, 14, "45"},
    {"Arial", 11, false, 595, 200, 30, 14, "120"},
    {"Arial", 11, false, 655, 270, 30, 14, "70"},
    {"Arial", 11, false, 715, 370, 30, 14, "50"},
};
