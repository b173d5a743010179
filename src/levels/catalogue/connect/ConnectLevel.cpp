/*
 * Lets the player join pictures with lines and judges the links once there are as many as the
 * answer has. A stroke passes through three handlers: OnPointDown clones a line at the pressed
 * picture, OnPointDrag stretches it until it can be linked, and OnPointUp destroys a line left
 * unlinked and judges the board. They share curClickItemIndex, temp_imgLine and isStopDrag, while
 * finished links live in sets. The hint lines are separate clones that never enter sets, so they
 * do not count in the judging.
 */
#include "levels/catalogue/connect/ConnectLevel.h"

#include <spdlog/spdlog.h>

#include <charconv>
#include <cmath>
#include <string>
#include <utility>

#include "data/EventManager.h"
#include "data/Tool.h"

namespace tw {

// atan2(dx, dy) measures from the y axis, so the factor gives degrees in the reversed sense and
// the 90 moves zero to the x axis. The 360 keeps the result positive. A line along x, (1, 0),
// gives -90 + 450 = 360, no turn; one along y, (0, 1), gives 0 + 450 = 90.
float LineAngle(float dx, float dy) {
    return std::atan2(dx, dy) * -57.29578f + 360 + 90;
}

void PlaceLine(Element* line, Vec3 a, Vec3 b) {
    if (!line) {
        return;
    }
    Element* parent = line->Parent();
    const Vec2 from = parent ? parent->WorldToLocal({a.x, a.y}) : Vec2{a.x, a.y};
    const Vec2 to = parent ? parent->WorldToLocal({b.x, b.y}) : Vec2{b.x, b.y};
    // Length and angle both come from the converted points; taken from the world points, the line
    // would miss b under a scaled parent.
    const Vec2 d = to - from;
    line->SetLocalPosition({from.x, from.y, 0});
    line->SetSize({d.Length(), ConnectLevel::kLineHeight});
    line->SetLocalRotation(LineAngle(d.x, d.y));
}

// There is one set fewer than columns, so 3 columns give 2 sets; columns must be at least 1, since
// 0 would turn -1 into a huge size. tipsEvent_ is only a view, so the text passed in must outlive
// the level.
ConnectLevel::ConnectLevel(int32_t columns, std::vector<Pair> answer, std::vector<Pair> hints,
                           std::string_view tipsEvent)
    : sets(static_cast<size_t>(columns - 1)),
      columns_(columns),
      answer_(std::move(answer)),
      hints_(std::move(hints)),
      tipsEvent_(tipsEvent) {}

void ConnectLevel::Fields(FieldIO& io) {
    io.Field("_content", _content);
    io.Field("lineParent", lineParent);
    io.Field("imgLine", imgLine);
    io.Field("list_Item", list_Item);
    io.Field("list_ItemFrame", list_ItemFrame);
}

void ConnectLevel::OnCreateUI() {
    const size_t wanted = static_cast<size_t>(Pictures());
    if (list_Item.size() != wanted || list_ItemFrame.size() != wanted || !lineParent || !imgLine) {
        spdlog::error(
            "{}: the board needs {} pictures and {} frames, a line container and a line "
            "template; the layout gives {} pictures and {} frames",
            Name(), wanted, wanted, list_Item.size(), list_ItemFrame.size());
    }
}

void ConnectLevel::OnOpenUI() {
    ClearBoard();
}

void ConnectLevel::Wire() {
    if (imgLine) {
        imgLine->SetActive(false);
    }
    ImgTipsLine->SetActive(false);
    TipsPanel.element()->SetActive(false);
    for (const ElementRef& frame : list_ItemFrame) {
        if (frame) {
            frame->SetActive(false);
        }
    }
    Listen(OnBus(tipsEvent_), [this] { OpenTipsPanel(); });
    Listen(TipsPanel->onClick, [this] { HideTips(); });
    InitTipsLine();
    for (const ElementRef& picture : list_Item) {
        if (!picture) {
            continue;
        }
        Drag(picture.get(), DragStyle::Still)
            .InGroup(board_)
            .OnPress([this](const DragEvent& e) { OnPointDown(e); })
            .OnMove([this](const DragEvent& e) { OnPointDrag(e); })
            .OnDrop([this](const DragEvent& e) { OnPointUp(e); });
    }
}

// --- the hint ------------------------------------------------------------------------------

void ConnectLevel::InitTipsLine() {
    for (const Pair& hint : hints_) {
        Element* a = Item(hint.a);
        Element* b = Item(hint.b);
        Element* line = a && b ? ImgTipsLine->Clone(ImgTipsLineParent.element()) : nullptr;
        // A missing picture or a failed clone costs only this hint line; the others are still
        // built.
        if (!line) {
            spdlog::error("{}: the hint line {} to {} could not be made", Name(), hint.a, hint.b);
            continue;
        }
        PlaceLine(line, a->Position(), b->Position());
        list_ImgTipsLine.emplace_back(line);
    }
}

void ConnectLevel::OpenTipsPanel() {
    for (const ElementRef& line : list_ImgTipsLine) {
        if (line) {
            line->SetActive(true);
        }
    }
    TipsPanel.element()->SetActive(true);
}

void ConnectLevel::HideTips() {
    for (const ElementRef& line : list_ImgTipsLine) {
        if (line) {
            line->SetActive(false);
        }
    }
    TipsPanel.element()->SetActive(false);
}

// --- the player's lines --------------------------------------------------------------------

void ConnectLevel::OnPointDown(const DragEvent& e) {
    temp_imgLine = nullptr;
    isStopDrag = false;
    // Stays -1 unless the press passes the check below, which makes OnPointDrag and OnPointUp
    // ignore the rest of the gesture.
    curClickItemIndex = -1;

    // The picture's index is written in its name ("Img4").
    const std::string digits = Tool::RemoveNotNumber(e.element->Name());
    int32_t cur = -1;
    // from_chars leaves cur at -1 when there are no digits or the number overflows, and Item(-1)
    // is null, so such a name ends in the error below.
    std::from_chars(digits.data(), digits.data() + digits.size(), cur);
    if (Item(cur) != e.element) {
        spdlog::error("{}: the pressed picture {} is not picture {} of the board", Name(),
                      e.element->Name(), digits);
        return;
    }
    curClickItemIndex = cur;
    curEnterItemPos = e.element->Position();

    // The links a new line from cur replaces.
    const int32_t column = Column(cur);
    // With 3 columns, picture 1 (column 0) gets before -1 and after 0, picture 4 (column 1) gets 0
    // and 1, and picture 7 (column 2) gets 1 and -1; -1 means no set on that side.
    const int32_t before = column - 1;  // the set on cur's left, if any
    const int32_t after = column < columns_ - 1 ? column : -1;
    // The side a stroke from a middle picture will take is not known yet, so a single link stays;
    // OnPointDrag replaces it if the line reaches a picture on the same side.
    const bool touchesTwo = before >= 0 && after >= 0;
    if (!touchesTwo) {
        const int32_t set = before >= 0 ? before : after;
        if (Linked(set, cur)) {
            RemoveLink(set, cur);
        }
    } else if (Linked(before, cur) && Linked(after, cur)) {
        RemoveLink(before, cur);
        RemoveLink(after, cur);
    }

    if (imgLine && lineParent) {
        Element* line = imgLine->Clone(lineParent.get());
        if (line) {
            line->SetPosition(curEnterItemPos);
            line->SetLocalRotation(0);
            line->SetSize({0, kLineHeight});
            line->SetActive(true);
            temp_imgLine = line;
        }
    }
    ShowFrame(cur, true);
}

void ConnectLevel::OnPointDrag(const DragEvent& e) {
    Element* line = temp_imgLine.get();
    if (isStopDrag || !line || curClickItemIndex < 0) {
        return;
    }
    const int32_t cur = curClickItemIndex;
    PlaceLine(line, curEnterItemPos, e.pointer);
    for (int32_t i = 0; i < Pictures(); ++i) {
        Element* picture = Item(i);
        if (!picture || Column(i) == Column(cur) ||
            !Within(e.pointer, picture->Position(), kReach)) {
            continue;
        }
        const int32_t set = SetOf(cur, i);
        if (set < 0) {
            continue;  // left and right columns are never joined
        }
        // One event frees only one end. Say cur is 5, linked to 0, and the finger is over 1,
        // linked to 3: this event frees 5, and the next one over 1 frees 1 and links the two. If
        // cur was linked to i itself, both ends are free at once and the link is made again.
        if (Linked(set, cur)) {
            RemoveLink(set, cur);
        } else if (Linked(set, i)) {
            RemoveLink(set, i);
        }
        if (!Linked(set, cur) && !Linked(set, i)) {
            Link(set, cur, i, line);
            const Vec3 end = picture->Position();
            PlaceLine(line, curEnterItemPos, {end.x, end.y, 0});
            isStopDrag = true;
            return;
        }
    }
}

void ConnectLevel::OnPointUp(const DragEvent& e) {
    if (curClickItemIndex < 0) {
        return;  // the press was not taken
    }
    // A snapped line now belongs to its set, so only the stroke's reference is dropped below. A
    // line that did not snap is in no set and must be destroyed here, while temp_imgLine still
    // leads to it.
    if (!isStopDrag) {
        if (temp_imgLine) {
            Element::Destroy(temp_imgLine.get());
        }
        if (!HasAnyLink(curClickItemIndex)) {
            ShowFrame(curClickItemIndex, false);
        }
    }
    temp_imgLine = nullptr;
    isStopDrag = false;
    curClickItemIndex = -1;

    if (Links() < answer_.size()) {
        return;  // an unfinished board is never judged
    }
    if (IsAnswer()) {
        Solve({0, -300, 0});
        return;
    }
    Miss(e.pointer);
    ClearBoard();
}

// --- links ---------------------------------------------------------------------------------

int32_t ConnectLevel::SetOf(int32_t a, int32_t b) const {
    const int32_t ca = Column(a), cb = Column(b);
    if (ca + 1 == cb) {
        return ca;
    }
    if (cb + 1 == ca) {
        return cb;
    }
    return -1;
}

// The range check lets callers pass -1 for a side that has no set; the result is then false.
bool ConnectLevel::Linked(int32_t set, int32_t picture) const {
    return set >= 0 && static_cast<size_t>(set) < sets.size() &&
           sets[static_cast<size_t>(set)].dic_LineIndex.contains(picture);
}

bool ConnectLevel::HasAnyLink(int32_t picture) const {
    for (size_t set = 0; set < sets.size(); ++set) {
        if (Linked(static_cast<int32_t>(set), picture)) {
            return true;
        }
    }
    return false;
}

size_t ConnectLevel::Links() const {
    size_t entries = 0;
    for (const LinkSet& set : sets) {
        entries += set.dic_LineIndex.size();
    }
    return entries / 2;
}

// The set index is used unchecked, so it must be valid; a picture without a link there is left
// alone. Picture's own frame is not touched, because the callers are drawing from picture or are
// about to link it.
void ConnectLevel::RemoveLink(int32_t set, int32_t picture) {
    LinkSet& links = sets[static_cast<size_t>(set)];
    const auto partner = links.dic_LineIndex.find(picture);
    if (partner == links.dic_LineIndex.end()) {
        return;
    }
    // Copied out before the erasures, because erasing picture's entry invalidates partner.
    const int32_t other = partner->second;
    if (auto line = links.dic_Line.find(picture); line != links.dic_Line.end() && line->second) {
        Element::Destroy(line->second.get());
    }
    links.dic_LineIndex.erase(picture);
    links.dic_LineIndex.erase(other);
    links.dic_Line.erase(picture);
    links.dic_Line.erase(other);
    if (!HasAnyLink(other)) {
        ShowFrame(other, false);
    }
}

// Both ends must be free in this set, or an old partner would still point at a or b. The frame of
// a is left alone because the press has already shown it.
void ConnectLevel::Link(int32_t set, int32_t a, int32_t b, Element* line) {
    LinkSet& links = sets[static_cast<size_t>(set)];
    links.dic_LineIndex[a] = b;
    links.dic_LineIndex[b] = a;
    links.dic_Line[a] = line;
    links.dic_Line[b] = line;
    ShowFrame(b, true);
}

// Extra links are not looked for, so the caller checks the count first. The drawing direction does
// not matter: for {0, 5} this looks up 0 in set 0 and expects 5, which Link stores for a stroke
// from 5 to 0 too.
bool ConnectLevel::IsAnswer() const {
    for (const Pair& link : answer_) {
        const int32_t set = SetOf(link.a, link.b);
        if (set < 0) {
            return false;
        }
        const auto& map = sets[static_cast<size_t>(set)].dic_LineIndex;
        const auto found = map.find(link.a);
        if (found == map.end() || found->second != link.b) {
            return false;
        }
    }
    return true;
}

void ConnectLevel::ClearBoard() {
    // An open stroke too (its release never reached the board while it was hidden).
    if (temp_imgLine) {
        Element::Destroy(temp_imgLine.get());
    }
    temp_imgLine = nullptr;
    isStopDrag = false;
    curClickItemIndex = -1;
    for (LinkSet& links : sets) {
        for (auto& [picture, line] : links.dic_Line) {
            if (line) {
                Element::Destroy(line.get());
            }
        }
        links.dic_Line.clear();
        links.dic_LineIndex.clear();
    }
    for (int32_t i = 0; i < Pictures(); ++i) {
        ShowFrame(i, false);
    }
}

// --- pictures ------------------------------------------------------------------------------

Element* ConnectLevel::Item(int32_t picture) const {
    if (picture < 0 || static_cast<size_t>(picture) >= list_Item.size()) {
        return nullptr;
    }
    return list_Item[static_cast<size_t>(picture)].get();
}

void ConnectLevel::ShowFrame(int32_t picture, bool shown) const {
    if (picture < 0 || static_cast<size_t>(picture) >= list_ItemFrame.size()) {
        return;
    }
    if (Element* frame = list_ItemFrame[static_cast<size_t>(picture)].get()) {
        frame->SetActive(shown);
    }
}

TW_LEVEL_UNIT(ConnectLevel) {
    // The family's base: the boards register themselves (UILevel97, UILevel99).
}

}  // namespace tw
