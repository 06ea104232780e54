#pragma once

#include "PathsAndText/SVGTextScanner.h"
#include "Platform/Geometry/BezierPath.h"

#include <QPointF>
#include <QStringView>

// The path-data grammar of the SVG reader: the commands M, L, C, S, H, V and Z in both cases, with implicit
// repetition and lenient numbers. Text that no command consumes (arcs, quadratic curves, stray characters,
// numbers after a close) is skipped up to the next command letter, so the reader always moves forward.
class SVGPathDataParser
{
public:
    struct Result
    {
        BezierPath path;
        // Characters skipped because no command could use them.
        qsizetype skippedCharacters = 0;
        // The element budget ran out before the text did.
        bool truncated = false;
    };

    // Reads the text into a new path of at most maxElements elements.
    static Result parse(QStringView pathData, int maxElements);

private:
    SVGPathDataParser(QStringView pathData, int maxElements);
    void run();
    void perform(QChar command);
    void performMoveOrLine(QChar command);
    void performHorizontalOrVertical(QChar command);
    void performCurve(QChar command);
    void performSmoothCurve(QChar command);
    bool nextIsNumber() const;
    void readNumber(float& variable);
    QPointF current() const { return mResult.path.currentPoint(); }

    SVGTextScanner mScanner;
    int mMaxElements;
    Result mResult;
    float mX = 0, mY = 0, mX1 = 0, mY1 = 0, mX2 = 0, mY2 = 0;
    // The absolute second control of the previous command, when that command drew a cubic curve.
    bool mPreviousWasCurve = false;
    QPointF mPreviousControl2;
};
