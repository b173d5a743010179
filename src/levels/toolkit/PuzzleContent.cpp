/*
 * Runs a jigsaw: scatters the pieces, carries joined ones along with the finger, and snaps
 * neighbours together when a piece is dropped. OnCreate collects tiles and pieces, Start hooks the
 * drags to OnBegin and OnEnd, and each drop leads through ScanAndJoin to Join. Joined pieces are
 * kept in one anchor group, FinishedJigsaw, and in side groups, FinishedJigsaws, which dissolve
 * into the anchor when they touch it. Once the anchor holds all the pieces, Complete reports the
 * level solved and glides them onto the tiles.
 */
#include "levels/toolkit/PuzzleContent.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Tween.h"
#include "levels/toolkit/ItemDrags.h"
#include "levels/toolkit/Level.h"
#include "spine/UIManager.h"

namespace tw {

namespace {
// Keeps a group free of duplicates; Join compares the anchor's size with kPieces, so a piece
// entered twice would end the puzzle early.
void AddUnique(std::vector<int32_t>& group, int32_t piece) {
    if (std::find(group.begin(), group.end(), piece) == group.end()) {
        group.push_back(piece);
    }
}
bool Has(const std::vector<int32_t>& group, int32_t piece) {
    return std::find(group.begin(), group.end(), piece) != group.end();
}
void SetMultiTouch(bool on) {
    if (Engine* engine = Engine::Current()) {
        engine->input().SetMultiTouchEnabled(on);
    }
}
}  // namespace

void PuzzleContent::Describe(FieldIO& io) {
    io.Field("trsGrid", trsGrid);
    io.Field("trsJigsawArea", trsJigsawArea);
    io.Field("minPos", minPos);
    io.Field("maxPos", maxPos);
    io.Field("Column", Column);
}

void PuzzleContent::OnCreate() {
    if (!trsGrid) {
        trsGrid = element()->Find("trsGrid");
    }
    if (!trsJigsawArea) {
        trsJigsawArea = element()->Find("trsJigsawArea");
    }
    imgJigsawsTarget.clear();
    imgJigsaws.clear();
    if (Element* grid = trsGrid.get()) {
        // Child order is the numbering: tile n is the place of piece n. A child without the
        // component is stored as null, so the numbers stay aligned and Ready refuses the layout.
        for (const auto& tile : grid->Children()) {
            imgJigsawsTarget.push_back(tile->GetComponent<Image>());
        }
    }
    if (Element* area = trsJigsawArea.get()) {
        for (const auto& piece : area->Children()) {
            imgJigsaws.push_back(piece->GetComponent<ItemDrags>());
        }
    }
    if (!Ready()) {
        spdlog::error(
            "PuzzleContent on {}: wants {} tiles with pictures and {} drag items, has {} and {}",
            element()->Path(), kPieces, kPieces, imgJigsawsTarget.size(), imgJigsaws.size());
    }
}

bool PuzzleContent::Ready() const {
    if (Column < 1 || imgJigsawsTarget.size() != kPieces || imgJigsaws.size() != kPieces) {
        return false;
    }
    return std::all_of(imgJigsawsTarget.begin(), imgJigsawsTarget.end(),
                       [](Image* i) { return i; }) &&
           std::all_of(imgJigsaws.begin(), imgJigsaws.end(), [](ItemDrags* d) { return d; });
}

// Neither the index nor the pointer is checked, so call it only after Ready has held and with n
// from 0 to kPieces - 1.
Element* PuzzleContent::Piece(int n) const {
    return imgJigsaws[static_cast<size_t>(n)]->element();
}

void PuzzleContent::Start() {
    if (!Ready()) {
        return;
    }
    Random& random = Engine::Current()->random();
    // The scatter box, narrowed for each piece to where it lies wholly within reach.
    const auto within = [](float lo, float hi, std::pair<float, float> reach) {
        // A box of -400 to 400 with a reach of -300 to 300 gives -300 to 300. A box of 500 to 700
        // gives a = 500 and b = 300, so its middle, 600, is clamped to 300.
        const float a = std::max(lo, reach.first), b = std::min(hi, reach.second);
        if (a > b) {  // the box lies beyond the reach: its nearest edge
            const float v = std::clamp((lo + hi) / 2, reach.first, reach.second);
            return std::pair{v, v};
        }
        return std::pair{a, b};
    };
    for (int n = 0; n < kPieces; ++n) {
        imgJigsaws[n]->SetData(
            n, [this](int32_t piece) { OnBegin(piece); },
            [this](int32_t piece, Vec3 at) { OnEnd(piece, at); });
        const Vec2 size = Piece(n)->Size();
        const auto [x0, x1] = within(minPos.x, maxPos.x, Level::CentresInReach(size.x, false));
        const auto [y0, y1] = within(minPos.y, maxPos.y, Level::CentresInReach(size.y, true));
        const float x = random.Range(x0, x1);
        Piece(n)->SetPosition({x, random.Range(y0, y1), 0});
    }
    // One finger means one held piece. A second grab would run Regroup and take away the pieces
    // the first one carries.
    SetMultiTouch(false);
}

void PuzzleContent::OnDestroy() {
    // An unfinished jigsaw that goes away (a skip, another level) gives the fingers back.
    if (!isPassed) {
        SetMultiTouch(true);
    }
}

// Where piece c belongs relative to piece t, read from the tiles: tiles at (200, 0) and (100, 0)
// give (100, 0).
Vec3 PuzzleContent::Offset(int c, int t) const {
    const Vec3 a = imgJigsawsTarget[c]->element()->Position();
    const Vec3 b = imgJigsawsTarget[t]->element()->Position();
    return {a.x - b.x, a.y - b.y, 0};
}

bool PuzzleContent::InAnchor(int piece) const {
    return Has(FinishedJigsaw, piece);
}

// A piece can be in several side groups, since Join lets two groups share a pair. The indices come
// out in ascending order, which MoveGroupBeside needs when it erases.
std::vector<int> PuzzleContent::SideGroupsOf(int piece) const {
    std::vector<int> groups;
    for (size_t g = 0; g < FinishedJigsaws.size(); ++g) {
        if (Has(FinishedJigsaws[g], piece)) {
            groups.push_back(static_cast<int>(g));
        }
    }
    return groups;
}

bool PuzzleContent::SameGroup(int c, int t) const {
    if (InAnchor(c) && InAnchor(t)) {
        return true;
    }
    for (const auto& group : FinishedJigsaws) {
        if (Has(group, c) && Has(group, t)) {
            return true;
        }
    }
    return false;
}

// Positions are compared directly, so both pieces must have the same parent; OnEnd regroups first
// for this. With an offset of (100, 0), pieces at (305, 5) and (200, 0) are 5 off on each axis and
// match if kSnap is above 5.
bool PuzzleContent::Matches(int c, int t) const {
    if (SameGroup(c, t)) {
        return false;
    }
    const Vec3 pc = Piece(c)->Position();
    const Vec3 pt = Piece(t)->Position();
    const Vec3 off = Offset(c, t);
    return std::fabs((pc.x - pt.x) - off.x) < kSnap && std::fabs((pc.y - pt.y) - off.y) < kSnap;
}

void PuzzleContent::Regroup() {
    Element* area = trsJigsawArea.get();
    for (int n = 0; n < kPieces; ++n) {
        if (Piece(n)->Parent() != area) {
            Piece(n)->SetParent(area, true);
        }
    }
}

// The rest of the group becomes children of the held piece, so dragging that one element moves
// them all. Regroup comes first to undo the parenting of an earlier drag.
void PuzzleContent::OnBegin(int32_t piece) {
    if (isPassed) {
        return;
    }
    Regroup();
    Element* held = Piece(piece);
    auto carry = [&](const std::vector<int32_t>& group) {
        for (int32_t other : group) {
            if (other != piece) {
                Piece(other)->SetParent(held, true);
            }
        }
    };
    if (InAnchor(piece)) {
        carry(FinishedJigsaw);
    } else {
        for (int g : SideGroupsOf(piece)) {
            carry(FinishedJigsaws[static_cast<size_t>(g)]);
        }
    }
    held->SetAsLastSibling();
}

// The order matters: Regroup puts all positions in one frame, KeepInReach may still shift the
// dropped group, and only then are the final positions compared.
void PuzzleContent::OnEnd(int32_t piece, Vec3) {
    if (isPassed) {
        return;
    }
    Regroup();
    KeepInReach(piece);
    ScanAndJoin();
}

// Collects the same pieces OnBegin carried, so the group is brought back as a whole. Side groups
// can overlap, hence AddUnique.
void PuzzleContent::KeepInReach(int piece) {
    std::vector<int32_t> group;
    if (InAnchor(piece)) {
        group = FinishedJigsaw;
    } else {
        group.push_back(piece);
        for (int g : SideGroupsOf(piece)) {
            for (int32_t other : FinishedJigsaws[static_cast<size_t>(g)]) {
                AddUnique(group, other);
            }
        }
    }
    std::vector<Element*> elements;
    for (int32_t n : group) {
        elements.push_back(Piece(n));
    }
    Level::KeepInReach(elements);
}

// In a 3 by 3 puzzle, piece 4 tries 1, 3, 5 and 7 in that order. Each piece makes at most one join
// per scan, but the scan goes on, so one drop can join several pairs.
void PuzzleContent::ScanAndJoin() {
    for (int c = 0; c < kPieces && !isPassed; ++c) {
        std::vector<int> neighbours;
        if (c - Column >= 0) {
            neighbours.push_back(c - Column);  // up
        }
        if (c % Column > 0) {
            neighbours.push_back(c - 1);  // left
        }
        if (c + 1 < kPieces && c % Column <= 1) {
            neighbours.push_back(c + 1);  // right, never across the end of a row
        }
        if (c + Column < kPieces) {
            neighbours.push_back(c + Column);  // down
        }
        for (int t : neighbours) {
            if (Matches(c, t)) {
                Join(c, t);
                break;
            }
        }
    }
}

// Moves only this piece, not the others of its groups. With the fixed piece at (200, 50) and an
// offset of (100, 0) it lands at (300, 50).
void PuzzleContent::MoveAloneBeside(int mover, int fixed) {
    const Vec3 at = Piece(fixed)->Position() + Offset(mover, fixed);
    Piece(mover)->SetPosition({at.x, at.y, 0});
}

// Shifts the mover and all its side groups by one and the same vector, which keeps their spacing.
// The mover must not be in the anchor group yet, and the fixed piece must be.
void PuzzleContent::MoveGroupBeside(int mover, int fixed, std::vector<int32_t>& into) {
    const Vec3 target = Piece(fixed)->Position() + Offset(mover, fixed);
    const Vec3 from = Piece(mover)->Position();
    const Vec3 shift{target.x - from.x, target.y - from.y, 0};
    // A set, because a piece shared by two side groups must be shifted only once.
    std::set<int32_t> moving = {mover};
    const std::vector<int> groups = SideGroupsOf(mover);
    for (int g : groups) {
        moving.insert(FinishedJigsaws[static_cast<size_t>(g)].begin(),
                      FinishedJigsaws[static_cast<size_t>(g)].end());
    }
    for (int32_t piece : moving) {
        if (Has(into, piece)) {
            continue;  // already part of the fixed side: it does not move
        }
        Element* e = Piece(piece);
        e->SetPosition(e->Position() + shift);
        AddUnique(into, piece);
    }
    // The joined side groups are dissolved into the anchor group.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
        // Highest index first: with groups 0 and 2, erasing 0 first would move group 2 to index 1
        // and the next erase would hit the wrong place.
        FinishedJigsaws.erase(FinishedJigsaws.begin() + *it);
    }
}

// Expects a pair that Matches accepted, so the two are not in one group yet. The first join of the
// puzzle founds the anchor group; from then on a join moves other pieces to it and never the
// anchor itself.
void PuzzleContent::Join(int c, int t) {
    if (FinishedJigsaw.empty()) {
        MoveAloneBeside(c, t);
        AddUnique(FinishedJigsaw, t);
        AddUnique(FinishedJigsaw, c);
    } else if (InAnchor(c) && !InAnchor(t)) {
        MoveGroupBeside(t, c, FinishedJigsaw);
    } else if (InAnchor(t) && !InAnchor(c)) {
        MoveGroupBeside(c, t, FinishedJigsaw);
    } else {
        const std::vector<int> gc = SideGroupsOf(c);
        const std::vector<int> gt = SideGroupsOf(t);
        if (gc.empty() && gt.empty()) {
            MoveAloneBeside(c, t);
            FinishedJigsaws.push_back({t, c});
        } else if (gc.empty() || gt.empty()) {
            // The one outside moves to the other and joins its groups.
            const int outside = gc.empty() ? c : t;
            const int inside = gc.empty() ? t : c;
            MoveAloneBeside(outside, inside);
            for (int g : gc.empty() ? gt : gc) {
                AddUnique(FinishedJigsaws[static_cast<size_t>(g)], outside);
            }
        } else {
            // Both grouped: the one whose group formed earlier moves alone, and the
            // two groups share the pair from now on.
            const int earliestC = *std::min_element(gc.begin(), gc.end());
            // A lower index is an older group, since groups are appended and erasing keeps their
            // order. With c in group 1 and t in group 0, t moves. The two are never equal, as
            // Matches refuses pieces that share a group.
            const int earliestT = *std::min_element(gt.begin(), gt.end());
            if (earliestC < earliestT) {
                MoveAloneBeside(c, t);
            } else {
                MoveAloneBeside(t, c);
            }
            for (int g : gt) {
                AddUnique(FinishedJigsaws[static_cast<size_t>(g)], c);
            }
            for (int g : gc) {
                AddUnique(FinishedJigsaws[static_cast<size_t>(g)], t);
            }
        }
    }
    // Only the anchor is counted, so side groups must be merged into it before the puzzle can end.
    if (static_cast<int>(FinishedJigsaw.size()) == kPieces) {
        Complete();
    }
}

void PuzzleContent::Complete() {
    if (isPassed) {
        return;
    }
    // Set first: it ends the running scan, makes OnBegin and OnEnd return at once, and tells
    // OnDestroy that multi-touch has been given back already.
    isPassed = true;
    SetMultiTouch(true);
    if (Level* level = element()->GetComponentInParent<Level>()) {
        level->Solve({0, -300, 0});
    } else if (UIManager* ui = UIManager::Instance()) {
        ui->GetImgCorrect({0, -300, 0}, Level::kPassDelay);
    }
    for (ItemDrags* piece : imgJigsaws) {
        // Stops the pieces from being grabbed while they glide.
        piece->SetEnabled(false);
        if (piece->imgSelf) {
            piece->imgSelf->raycastTarget = false;
        }
    }
    // After a moment every piece glides onto its tile, which then shows in its place.
    for (int n = 0; n < kPieces; ++n) {
        Element* piece = Piece(n);
        Image* tile = imgJigsawsTarget[static_cast<size_t>(n)];
        Image* picture = imgJigsaws[static_cast<size_t>(n)]->imgSelf;
        // The glide starts after 0.5 s and lands at 1 s. The tile is switched on before the
        // picture fades, so no gap shows, and the piece goes inactive at about 1.5 s.
        Tweens::Move(piece, tile->element()->Position(), 0.5f)
            .SetDelay(0.5f)
            .OnComplete([piece, tile, picture] {
                tile->element()->SetActive(true);
                if (picture) {
                    Tweens::Fade(picture, 0, 0.5f).OnComplete([piece] { piece->SetActive(false); });
                } else {
                    piece->SetActive(false);
                }
            });
    }
}

// --- JigsawPiece ---------------------------------------------------------------------

void JigsawPiece::Describe(FieldIO& io) {
    io.Field("body", body);
}

bool JigsawPiece::IsRaycastLocationValid(Vec2 world) const {
    // Without a positive body size the whole rectangle takes the finger.
    if (body.x <= 0 || body.y <= 0) {
        return true;
    }
    float xMin, yMin, w, h;
    element()->LocalRect(xMin, yMin, w, h);
    const Vec2 p = element()->WorldToLocal(world);
    // Measured from the rectangle's centre, not its origin: with xMin -50 and w 200 the centre is
    // 50, so a body 120 wide accepts x from -10 to 110.
    return std::fabs(p.x - (xMin + w / 2)) <= body.x / 2 &&
           std::fabs(p.y - (yMin + h / 2)) <= body.y / 2;
}

}  // namespace tw
