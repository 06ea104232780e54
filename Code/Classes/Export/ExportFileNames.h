#pragma once

#include <QString>

// The names of an image sequence's files: the base path as chosen, an underscore, the counter padded with
// zeros to a minimum number of digits, and the extension.
namespace ExportFileNames {
// The counter pop-up's item that asks for as many digits as the last frame number has.
constexpr int kDigitsOfLastFrame = 8;

// "%@_%@%@" of base, padded counter and extension (".png"). A counter longer than `digits` keeps all its
// digits.
QString ExportPictureComposeFileName(const QString& base, long counter, int digits, const QString& extension);
// The minimum digits a counter pop-up tag asks for, given the last frame of the range.
int DigitsOfCounter(int popUpTag, int lastFrame);
// The first file, in name order, that a sequence of `count` files numbered from `firstCounter` would replace;
// empty when it replaces none. Reads the folder's list once, however long the sequence.
QString FirstExistingFile(const QString& base, long firstCounter, int count, int digits,
                          const QString& extension);
// The path an export panel proposes: the document's name without extension followed by `suffix` (`untitled`
// while the document has no file), in the folder last chosen; without one that still exists, in the
// document's folder, where its media already are, and only for an untitled document on the desktop or, where
// there is none, in the home folder.
QString SuggestedPath(const QString& lastFolder, const QString& documentFile, const QString& suffix,
                      const QString& untitled);
} // namespace ExportFileNames
