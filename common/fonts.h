#pragma once

#include <QFont>
#include <QString>

// The windows and the printed page were designed in "Arial" and "MS Sans
// Serif", which are seldom installed outside Windows. Where one of them is
// missing, its metric twin "Liberation Sans" takes its place, asked for by
// its own name: asking for a family that is not installed makes the font
// matcher sort every installed font, for each font asked for.
//
// The installed family to ask for in place of the design's family: the
// family itself when it is installed, else its twin when that one is,
// else the family as given (the font matcher then finds what it can).
QString installedFamily(const QString &designFamily);

// The design's font at a size in pixels, in its installed family.
QFont designFont(const QString &designFamily, int pixelSize, bool bold = false);

// Whether the design's family, or its twin in its place, is installed:
// when neither is, text drawn in it comes out in whatever the font matcher
// finds, or not at all.
bool isFamilyInstalled(const QString &designFamily);
// The metric twin of a family of the design ("Liberation Sans"), empty for
// any other family, and the system package that brings the twin.
QString metricTwin(const QString &designFamily);
QString metricTwinPackage();
