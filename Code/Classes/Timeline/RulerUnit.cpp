/*
 * Keeps one table of ruler units for the whole program, built with three entries on first use and
 * searched by exact name. The public functions all go through find, and a lookup that fails ends
 * at Points.
 */
#include "Timeline/RulerUnit.h"

#include <memory>

namespace {

// Each unit has its own allocation, so a growing vector moves the pointers and leaves the units
// where they are.
std::vector<std::unique_ptr<RulerUnit>>& registry()
{
    static std::vector<std::unique_ptr<RulerUnit>> units = [] {
        std::vector<std::unique_ptr<RulerUnit>> built;
        built.push_back(std::make_unique<RulerUnit>(RulerUnit{"Ticks", "ticks", 1.0, {10.0}, {0.5, 0.2}}));
        built.push_back(std::make_unique<RulerUnit>(RulerUnit{"Seconds", "sec", 60.0, {10.0}, {0.5, 0.2}}));
        built.push_back(std::make_unique<RulerUnit>(RulerUnit{"Points", "pt", 1.0, {10.0}, {0.5, 0.2}}));
        return built;
    }();
    return units;
}

RulerUnit* find(const QString& name)
{
    for (const std::unique_ptr<RulerUnit>& unit : registry()) {
        if (unit->name == name)
            return unit.get();
    }
    return nullptr;
}

} // namespace

const RulerUnit& RulerUnit::Ticks()
{
    return named("Ticks");
}

const RulerUnit& RulerUnit::Seconds()
{
    return named("Seconds");
}

const RulerUnit& RulerUnit::Points()
{
    return named("Points");
}

const RulerUnit& RulerUnit::named(const QString& name)
{
    if (const RulerUnit* unit = find(name))
        return *unit;
    // Points is among the built-in entries and nothing here removes a unit, so this result is not
    // null.
    return *find("Points");
}

void RulerUnit::registerUnit(const RulerUnit& unit)
{
    // References handed out earlier stay valid: a unit is replaced in place.
    if (RulerUnit* existing = find(unit.name))
        *existing = unit;
    else
        registry().push_back(std::make_unique<RulerUnit>(unit));
}
