#pragma once
// The text layer of PDF files written with Qt's PDF writer in CJK faces: the
// faces draw a Kangxi radical and its ideograph with one glyph, and the
// writer names a glyph by its lowest code point, so "电力" would be found as
// "电⼒". MendPdfText maps such radicals back to the ideograph.

#include <QByteArray>
#include <QStringList>

// What a mend found: the ToUnicode maps read, those referred to but not found
// in the shape the writer is known to give them (uncompressed streams of
// bfchar lines and bfrange arrays), and the code points rewritten.
struct PdfTextMend {
    int maps = 0;
    int unreadable = 0;
    int mended = 0;
};

// Rewrites the ToUnicode maps of `pdf` in place for the given font families;
// the file's offsets stay right. The patch depends on the shape of Qt's
// output: a test fails when it no longer applies.
PdfTextMend MendPdfText(QByteArray &pdf, const QStringList &families);
