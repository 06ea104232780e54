#pragma once

#include <memory>

class CurveWindowNotices;
class Dict;
class ZTBeziers;
class ZTMain;
class ZTPreferences;

// The curve window in the running program: made at start, told of selections and curve changes through the
// timeline hooks, opened again at launch when it was open at quit, its colours and split kept in the
// preferences ("beziersWindowOpen", "beziersLeftSplitViewWidth", "gBezierAnySpriteColors",
// "gBezierSpriteLightColors").
class CurveWindowPart
{
public:
    CurveWindowPart();
    ~CurveWindowPart();
    CurveWindowPart(const CurveWindowPart&) = delete;
    CurveWindowPart& operator=(const CurveWindowPart&) = delete;

    ZTBeziers& beziers() const { return *mBeziers; }
    void registerHooks(ZTMain& main, ZTPreferences& preferences);

private:
    void applyPreferences(const Dict& preferences);
    void writePreferences(Dict& preferences) const;
    void release();

    std::unique_ptr<ZTBeziers> mBeziers;
    std::unique_ptr<CurveWindowNotices> mNotices;
};
