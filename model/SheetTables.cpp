#include "model/SheetTables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <tuple>

namespace {

bool IsObstacle(const CourseItem& e)
{
    return e.kind != KindText && JudgeKindName(e.kind) != nullptr;
}

std::string Join(const std::vector<int>& numbers)
{
    std::string text;
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += std::to_string(numbers[i]);
    }
    return text;
}

}  // namespace

int LongJumpBoardCount(int32_t size)
{
    if (size < -25)
        return 2;
    if (size <= 25)
        return 3;
    return 5;
}

double TunnelLength(int32_t size, bool feet)
{
    // The length change in course units: the size itself in meters; in feet
    // three times the size, and 2.5 feet at either end of the sizes.
    int change = size;
    if (feet)
        change = size >= 75 ? 250 : (size <= -75 ? -250 : 3 * size);
    return (2.0 * change + (feet ? 1500.0 : 450.0)) / 100.0;
}

std::string TenthsText(long tenths)
{
    const long whole = std::labs(tenths) / 10;
    const long tenth = std::labs(tenths) % 10;
    return std::string(tenths < 0 ? "-" : "") + std::to_string(whole) + "." + std::to_string(tenth);
}

std::string ElementSizeText(const CourseItem& item, bool feet)
{
    switch (item.kind) {
    case KindWeavingPoles: return std::to_string(WeavePoleCount(item.size)) + " poles";
    case KindLongJump: return std::to_string(LongJumpBoardCount(item.size)) + " boards";
    case KindTunnel:
        return TenthsText(std::lround(TunnelLength(item.size, feet) * 10)) + (feet ? " ft" : " m");
    default: return {};
    }
}

std::vector<EquipmentLine> EquipmentList(const CourseModel& design)
{
    const bool feet = CourseInFeet(design.m_course);
    // Tunnels sort by their length, not by the text of it.
    std::map<std::tuple<int32_t, double, std::string>, EquipmentLine> lines;
    for (int i = 0; i < design.m_nItems && i < kMaxItems; ++i) {
        const CourseItem& e = design.m_items[i];
        if (!IsObstacle(e))
            continue;
        const std::string size = ElementSizeText(e, feet);
        double order = 0;
        if (e.kind == KindTunnel)
            order = std::lround(TunnelLength(e.size, feet) * 10);
        else if (e.kind == KindWeavingPoles)
            order = WeavePoleCount(e.size);
        else if (e.kind == KindLongJump)
            order = LongJumpBoardCount(e.size);
        EquipmentLine& line = lines[std::make_tuple(e.kind, order, size)];
        line.kind = e.kind;
        line.name = JudgeKindName(e.kind);
        line.size = size;
        ++line.count;
    }
    std::vector<EquipmentLine> list;
    for (auto& entry : lines)
        list.push_back(entry.second);
    return list;
}

std::vector<BuildRow> BuildTable(const CourseModel& design, const std::vector<SheetOrder>& orders)
{
    const int count = std::clamp<int>(design.m_nItems, 0, kMaxItems);
    // numbers[path][item]: the running numbers of the element in that path.
    std::vector<std::vector<std::vector<int>>> numbers(orders.size(), std::vector<std::vector<int>>(count));
    for (size_t p = 0; p < orders.size(); ++p)
        for (size_t k = 0; k < orders[p].order.size(); ++k) {
            const int item = orders[p].order[k];
            if (item >= 0 && item < count)
                numbers[p][item].push_back(static_cast<int>(k) + 1);
        }

    struct Keyed {
        BuildRow row;
        size_t path;   // first path that numbers it; orders.size() for none
        int first;     // its first number there
    };
    std::vector<Keyed> keyed;
    const bool feet = CourseInFeet(design.m_course);
    for (int i = 0; i < count; ++i) {
        const CourseItem& e = design.m_items[i];
        if (!IsObstacle(e))
            continue;
        Keyed k{BuildRow{}, orders.size(), 0};
        BuildRow& row = k.row;
        row.item = i;
        row.kind = JudgeKindName(e.kind);
        row.xTenths = std::lround(static_cast<double>(e.x) / 10.0);
        row.yTenths = std::lround(static_cast<double>(e.y) / 10.0);
        row.angle = ((e.angle % 360) + 360) % 360;
        row.size = ElementSizeText(e, feet);
        for (size_t p = 0; p < orders.size(); ++p) {
            const std::vector<int>& own = numbers[p][i];
            row.numbers.push_back(Join(own));
            if (!own.empty() && k.path == orders.size()) {
                k.path = p;
                k.first = own.front();
            }
        }
        keyed.push_back(std::move(k));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return std::tie(a.path, a.first) < std::tie(b.path, b.first);
    });
    std::vector<BuildRow> rows;
    for (Keyed& k : keyed)
        rows.push_back(std::move(k.row));
    return rows;
}
