#include "model/ElementClipboard.h"

#include "model/PlainText.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kHeader[] = "Velmora elements 1 count ";

bool KnownKind(int32_t kind)
{
    return kind >= KindJump && kind <= KindText;
}

bool InRange(const CourseItem& e)
{
    auto bend = [](int32_t b) { return (b >= 0 && b <= 60) || (b >= 300 && b <= 359); };
    return KnownKind(e.kind) && e.angle >= 0 && e.angle <= 359 && e.size >= -75 && e.size <= 75 &&
           bend(e.bendStart) && bend(e.bendEnd) && std::memchr(e.text, 0, sizeof e.text) != nullptr &&
           std::memchr(e.font.lfFaceName, 0, sizeof e.font.lfFaceName) != nullptr;
}

std::string Figure(float units)
{
    return FormatText("%.1f", units / 100.0);
}

}  // namespace

std::vector<CourseItem> SelectedElements(const CourseModel& design)
{
    std::vector<CourseItem> items;
    for (int i = 0; i < design.m_nItems && i < kMaxItems; ++i)
        if (design.m_items[i].selected)
            items.push_back(design.m_items[i]);
    return items;
}

std::vector<unsigned char> ElementsToBytes(const std::vector<CourseItem>& items)
{
    const std::string header = kHeader + std::to_string(items.size()) + "\n";
    std::vector<unsigned char> bytes(header.begin(), header.end());
    for (CourseItem e : items) {
        e.selected = 0;
        const auto* raw = reinterpret_cast<const unsigned char*>(&e);
        bytes.insert(bytes.end(), raw, raw + sizeof e);
    }
    return bytes;
}

bool ElementsFromBytes(const unsigned char* data, size_t size, std::vector<CourseItem>& items)
{
    items.clear();
    const size_t headerLength = sizeof kHeader - 1;
    if (!data || size < headerLength || std::memcmp(data, kHeader, headerLength) != 0)
        return false;
    const auto* end = static_cast<const unsigned char*>(std::memchr(data, '\n', std::min<size_t>(size, 64)));
    if (!end)
        return false;
    size_t count = 0;
    for (const unsigned char* p = data + headerLength; p < end; ++p) {
        if (*p < '0' || *p > '9' || count > kMaxItems)
            return false;
        count = count * 10 + static_cast<size_t>(*p - '0');
    }
    const size_t offset = static_cast<size_t>(end - data) + 1;
    if (end == data + headerLength || count > kMaxItems || size - offset != count * sizeof(CourseItem))
        return false;
    std::vector<CourseItem> read(count);
    for (size_t i = 0; i < count; ++i) {
        std::memcpy(&read[i], data + offset + i * sizeof(CourseItem), sizeof(CourseItem));
        if (!InRange(read[i]))
            return false;
        read[i].selected = 0;
    }
    items = std::move(read);
    return true;
}

std::string ElementsAsText(const std::vector<CourseItem>& items, bool feet)
{
    std::string text;
    for (const CourseItem& e : items) {
        const char* kind = ObstacleKindName(e.kind);
        text += kind ? kind : "Element";
        text += " at " + Figure(e.x) + ", " + Figure(e.y) + (feet ? " ft" : " m");
        if (e.kind == KindText) {
            std::string line(e.text);
            std::replace(line.begin(), line.end(), '\r', ' ');
            std::replace(line.begin(), line.end(), '\n', ' ');
            text += ": \"" + line + "\"";
        } else {
            if (e.angle != 0)
                text += ", angle " + std::to_string(e.angle);
            if (e.size != 0)
                text += ", size " + std::to_string(e.size);
            if (e.bendStart != 0 || e.bendEnd != 0)
                text += ", bends " + std::to_string(e.bendStart) + " and " + std::to_string(e.bendEnd);
        }
        text += "\n";
    }
    return text;
}

bool PasteElements(CourseModel& design, const std::vector<CourseItem>& items, float dx, float dy)
{
    if (items.empty() || design.m_nItems + static_cast<int>(items.size()) > kMaxItems)
        return false;
    ClearSelection(design);
    for (CourseItem e : items) {
        e.x += dx;
        e.y += dy;
        e.selected = 1;
        design.m_items[design.m_nItems++] = e;
    }
    return true;
}

BendPoint ElementsMiddle(const std::vector<CourseItem>& items)
{
    if (items.empty())
        return BendPoint{0, 0};
    float left = items[0].x, right = left, top = items[0].y, bottom = top;
    for (const CourseItem& e : items) {
        left = std::min(left, e.x);
        right = std::max(right, e.x);
        top = std::min(top, e.y);
        bottom = std::max(bottom, e.y);
    }
    return BendPoint{(left + right) / 2, (top + bottom) / 2};
}
