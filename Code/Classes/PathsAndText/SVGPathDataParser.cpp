/*
 * Turns SVG path text into a BezierPath in one pass. run alternates between reading a run of
 * command letters and repeating the last command on further numbers, and perform sends each
 * command to a method that reads its operands and appends one element. Operands live in members
 * that outlast the command, and the current point is asked of the path itself. The second control
 * of the last curve is kept so that a smooth curve can mirror it.
 */
#include "PathsAndText/SVGPathDataParser.h"

namespace {
constexpr QStringView kCommandLetters = u"MmLlCcSsHhVvZz";
constexpr QStringView kSeparators = u", \r";

// A command letter repeated without its letter: a repeated move draws lines.
QChar repeatedCommand(QChar command)
{
    if (command == u'M')
        return u'L';
    if (command == u'm')
        return u'l';
    return command;
}
} // namespace

SVGPathDataParser::SVGPathDataParser(QStringView pathData, int maxElements)
    : mScanner(pathData), mMaxElements(maxElements)
{
}

SVGPathDataParser::Result SVGPathDataParser::parse(QStringView pathData, int maxElements)
{
    SVGPathDataParser parser(pathData, maxElements);
    parser.run();
    return std::move(parser.mResult);
}

void SVGPathDataParser::run()
{
    QChar lastCommand;
    bool first = true;
    while (!mScanner.atEnd()) {
        if (mResult.path.elementCount() >= mMaxElements) {
            mResult.truncated = true;
            return;
        }
        // atEnd has already passed any white space, so a change of position from here on means
        // that a command or number was consumed. It also runs before the budget test, so text that
        // ends just as the budget is used up does not count as truncated.
        const qsizetype before = mScanner.position();
        const QStringView letters = mScanner.scanCharactersFromSet(kCommandLetters);
        // Text that does not open with a command letter gives an empty path.
        if (letters.isEmpty() && first)
            return;
        if (letters.isEmpty()) {
            if (nextIsNumber())
                perform(repeatedCommand(lastCommand));
        } else {
            for (const QChar command : letters)
                perform(command);
            lastCommand = letters.back();
        }
        first = false;
        // The next character is no command letter here, so the skip covers at least one character
        // and the loop cannot stall.
        if (mScanner.position() == before)
            mResult.skippedCharacters += mScanner.skipUpToCharacterFromSet(kCommandLetters);
    }
}

// A repeated command only runs on numbers; anything else would make it draw again from the old values.
bool SVGPathDataParser::nextIsNumber() const
{
    SVGTextScanner lookAhead = mScanner;
    // White space is passed on the copy first; otherwise scanNumber's own skipping of it would
    // look like a number. Positions are compared, not answers, because a number too large for a
    // float is consumed yet answers nothing.
    lookAhead.atEnd();
    const qsizetype before = lookAhead.position();
    lookAhead.scanNumber();
    return lookAhead.position() != before;
}

// A number that cannot be read leaves the variable at its earlier value. Commas after the number
// are consumed here, since scanNumber skips only white space and would stop at them.
void SVGPathDataParser::readNumber(float& variable)
{
    if (const std::optional<float> number = mScanner.scanNumber())
        variable = *number;
    mScanner.scanCharactersFromSet(kSeparators);
}

void SVGPathDataParser::perform(QChar command)
{
    switch (command.unicode()) {
    case u'M':
    case u'm':
    case u'L':
    case u'l':
        performMoveOrLine(command);
        break;
    case u'H':
    case u'h':
    case u'V':
    case u'v':
        performHorizontalOrVertical(command);
        break;
    case u'C':
    case u'c':
        performCurve(command);
        return;
    case u'S':
    case u's':
        performSmoothCurve(command);
        return;
    case u'Z':
    case u'z':
        mResult.path.closePath();
        break;
    default:
        return;
    }
    // Curves return before this line. After a move, line or close, a smooth curve must not mirror
    // an older control point.
    mPreviousWasCurve = false;
}

void SVGPathDataParser::performMoveOrLine(QChar command)
{
    readNumber(mX);
    readNumber(mY);
    const QPointF origin = command.isLower() ? current() : QPointF();
    const QPointF point = origin + QPointF(mX, mY);
    if (command.toUpper() == u'M')
        mResult.path.appendMoveTo(point);
    else
        mResult.path.appendLineTo(point);
}

void SVGPathDataParser::performHorizontalOrVertical(QChar command)
{
    // The axis that is not given comes from the path's current point, because mX and mY may still
    // hold a relative offset from an earlier command.
    const QPointF from = current();
    const bool horizontal = command.toUpper() == u'H';
    readNumber(horizontal ? mX : mY);
    QPointF to = from;
    switch (command.unicode()) {
    case u'H':
        to.setX(mX);
        break;
    case u'h':
        to.rx() += mX;
        break;
    case u'V':
        to.setY(mY);
        break;
    default:
        to.ry() += mY;
        break;
    }
    mResult.path.appendLineTo(to);
}

void SVGPathDataParser::performCurve(QChar command)
{
    for (float* variable : {&mX1, &mY1, &mX2, &mY2, &mX, &mY})
        readNumber(*variable);
    // All three points of a relative curve count from where it starts: at (10, 10), "c 0 5 5 10 10
    // 10" has controls (10, 15) and (15, 20) and ends at (20, 20).
    const QPointF origin = command == u'c' ? current() : QPointF();
    if (command == u'c') {
        mX2 += float(origin.x());
        mY2 += float(origin.y());
    }
    const QPointF control2(mX2, mY2);
    mResult.path.appendCurveTo(origin + QPointF(mX1, mY1), control2, origin + QPointF(mX, mY));
    mPreviousControl2 = control2;
    mPreviousWasCurve = true;
}

void SVGPathDataParser::performSmoothCurve(QChar command)
{
    for (float* variable : {&mX2, &mY2, &mX, &mY})
        readNumber(*variable);
    const QPointF from = current();
    // The previous second control is mirrored through the current point: from (20, 20) with (15,
    // 20) it becomes (25, 20). Without a curve before it, the first control falls on the start
    // point.
    const QPointF control1 = mPreviousWasCurve ? 2 * from - mPreviousControl2 : from;
    const QPointF origin = command == u's' ? from : QPointF();
    if (command == u's') {
        mX2 += float(origin.x());
        mY2 += float(origin.y());
    }
    const QPointF control2(mX2, mY2);
    mResult.path.appendCurveTo(control1, control2, origin + QPointF(mX, mY));
    mPreviousControl2 = control2;
    mPreviousWasCurve = true;
}
