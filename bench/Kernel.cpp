/*
 * Advances a match by one step of tuning.dt per World::Frame, over parallel arrays indexed by Body
 * or Item number, with Body 0 steered by Autopilot. Prepare must run once those arrays are filled,
 * since it sizes the grids from them. Each frame files the Bodies in a grid, moves them one by
 * one, lets each capture Items and hurt rivals through Overlap, then moves the Items and runs the
 * clock. Captures change a follower list, from which damage, circle size and healing rate are
 * derived. A death is queued in dead_ and clears the exists flag when the frame ends.
 */
#include "Kernel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Trig.h"
#include "src/match/BodyAIManager.h"

namespace kernel {

namespace {

// Equals the length of the found arrays in Overlap and FindFollower, so all three change together.
// It also bounds a Body's captures per frame, on which bodySlack_ relies.
constexpr int kOverlapSlots = 10;              // the Body's overlap buffer
constexpr float kNearestBodyRange = 10000.0f;  // squared: 100 units
constexpr float kAttackReach = 4.0f;           // squared: 2 units
// A squared distance, 1000 units. FindItem also tests against half the map's width, which is the
// tighter bound until a map is wider than 2000.
constexpr float kNoItemYet = 1000000.0f;
constexpr float kLowHealth = 30.0f;
// Computer-steered Bodies are not clamped to the arena and can step over its edge. The margin
// gives them cells of their own there, instead of crowding the border cells.
constexpr float kGridMargin = 8.0f;
constexpr float kCellSize = 8.0f;  // measured against 2 and 4: fewer cells to rebuild

// The game's chance tables by phase: behaviours (wander, collect, attack), then attack targets
// (near, min, max, the player's Body).
constexpr const auto& kBehaviourChances = BodyAIManager::kBehaviourChancesByPhase;
constexpr const auto& kAttackChances = BodyAIManager::kAttackChancesByPhase;

float AngleDegree(float fromX, float fromY, float toX, float toY) {
    return BodyAIManager::GetAngleDegree({fromX, fromY, 0.0f}, {toX, toY, 0.0f});
}

}  // namespace

// ---- grid -----------------------------------------------------------------------------------

void Grid::Init(float minX, float minY, float maxX, float maxY, float cellSize) {
    originX = minX;
    originY = minY;
    inverseCell = 1.0f / cellSize;
    // The extra column holds the far edge itself: a span of 40 with cells of 8 gives 6 columns,
    // and a point exactly at 40 lands in column 5. The max keeps at least one cell.
    width = std::max(1, static_cast<int>((maxX - minX) * inverseCell) + 1);
    height = std::max(1, static_cast<int>((maxY - minY) * inverseCell) + 1);
    // One slot more than there are cells, so that cell c can be read as the range start[c] to
    // start[c + 1], the last cell included.
    start.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) + 1, 0);
    cursor.assign(start.size(), 0);
}

// Whatever lies outside the grid sits in its border cells; queries clamp the same way.
int Grid::CellX(float x) const {
    const float f = (x - originX) * inverseCell;
    // The cast rounds toward zero, which is the floor once negatives are handled. With the origin
    // at -8 and cells of 8, x = 13 gives 2.625 and column 2.
    return f <= 0.0f ? 0 : std::min(static_cast<int>(f), width - 1);
}

int Grid::CellY(float y) const {
    const float f = (y - originY) * inverseCell;
    return f <= 0.0f ? 0 : std::min(static_cast<int>(f), height - 1);
}

// ---- set-up ---------------------------------------------------------------------------------

void World::Prepare() {
    const float x0 = minX - kGridMargin, x1 = maxX + kGridMargin;
    const float y0 = minY - kGridMargin, y1 = maxY + kGridMargin;
    items_.Init(x0, y0, x1, y1, kCellSize);
    bodies_.Init(x0, y0, x1, y1, kCellSize);
    // An Item is filed by its centre in exactly one cell, so this size is final. Adding Items
    // later without another Prepare would make RebuildItemGrid write past the end.
    items_.entries.resize(ix.size());
    // A guess at the cells the Bodies cover, to spare allocations during frames; RebuildBodyGrid
    // sets the real size.
    bodies_.entries.reserve(bx.size() * 16);
    bodyStamp_.assign(bx.size(), 0);
    // A Body dies at most once, because ChangeHealth ignores the dying, so the queue never
    // outgrows this.
    dead_.reserve(bx.size());
    sortKeys_.reserve(bx.size());
    sorter_.Reserve(bx.size());
    for (auto& list : followers)
        list.reserve(std::min<std::size_t>(ix.size(), 256));
    // Makes the first Overlap build the Item grid.
    itemsMoved_ = true;
}

bool World::ItemIsFree(int i) const {
    // Both tests count. ResetItem clears the followed flag but leaves the owner, so an Item
    // scattered by a dying Body is not free while BodyExists still accepts that owner.
    const auto k = static_cast<std::size_t>(i);
    return !ifollowed[k] && !BodyExists(iowner[k]);
}

// ---- frame ----------------------------------------------------------------------------------

void World::Frame() {
    if (!isGameover) Autopilot();
    // Must come before the first BodyStep, whose Overlap reads this grid. The Body grid is not
    // rebuilt when Bodies move later in the frame; its slack covers that.
    RebuildBodyGrid();
    const int n = static_cast<int>(bx.size());
    // Bodies act in index order on shared state, so a later Body sees the moves, captures and
    // deaths of the earlier ones. Changing the order changes the match.
    for (int b = 0; b < n; ++b) {
        if (exists[static_cast<std::size_t>(b)]) BodyStep(b);
    }
    const int items = static_cast<int>(ix.size());
    for (int i = 0; i < items; ++i)
        ItemStep(i);
    // The Items have left the cells they were filed in. The rebuild waits for the next Overlap, so
    // a frame after the game is over, in which no Body searches, does not pay for it.
    itemsMoved_ = true;
    Timers();
    // Destruction takes effect at the end of the frame.
    for (std::int32_t b : dead_)
        exists[static_cast<std::size_t>(b)] = 0;
    dead_.clear();
}

void World::Timers() {
    if (isGameover) return;
    const double dt = tuning.dt;
    sinceTick_ += dt;
    // The tolerance lets steps that add up to a hair under a second still tick on time, such as
    // fifty of 0.02. Subtracting 1 instead of zeroing carries the remainder over, so the clock
    // does not drift.
    if (sinceTick_ >= 1.0 - 1e-6) {
        sinceTick_ -= 1.0;
        clock -= 1.0f;
        if (clock <= 0.0f) isGameover = true;
        // The exact comparison works because the clock falls in whole seconds, given a whole
        // starting value. Each mark is met on one tick, so a phase rises by one there; the cap at
        // 3 bounds the index into the chance tables.
        if (clock == 80.0f || clock == 40.0f) {
            for (std::int32_t b : bodyList) {
                Ai& a = ai[static_cast<std::size_t>(b)];
                if (isAI[static_cast<std::size_t>(b)] && a.phase < 3) ++a.phase;
            }
        }
    }
    sinceRank_ += dt;
    if (sinceRank_ >= 0.5 - 1e-6) {
        sinceRank_ -= 0.5;
        SortBodies();
    }
}

// The ranking board's exchange sort, which fixes the order of ties, over the counts side by side
// as the game runs it.
void World::SortBodies() {
    // Keys are gathered in bodyList's order, so key i belongs to entry i when the sorter takes
    // both arrays. The resulting order also settles ties and fallbacks in FindAttackBody.
    sortKeys_.clear();
    for (std::int32_t b : bodyList)
        sortKeys_.push_back(
            static_cast<std::uint32_t>(followers[static_cast<std::size_t>(b)].size()));
    sorter_.SortDescending(sortKeys_.data(), bodyList.data(), bodyList.size());
}

// ---- the player's steering ------------------------------------------------------------------

void World::Autopilot() {
    if (!exists[0]) return;
    const float fx = bx[0], fy = by[0];
    float best = 3.4e38f;
    int goal = -1;
    const int n = static_cast<int>(ix.size());
    for (int i = 0; i < n; ++i) {
        if (!ItemIsFree(i)) continue;
        const float dx = ix[static_cast<std::size_t>(i)] - fx;
        const float dy = iy[static_cast<std::size_t>(i)] - fy;
        const float d2 = dx * dx + dy * dy;
        if (d2 < best) {
            best = d2;
            goal = i;
        }
    }
    // With no free Item the joystick keeps its last angle and power, so the Body goes on in the
    // same direction.
    if (goal < 0) return;
    float angle = engine::Atan2(iy[static_cast<std::size_t>(goal)] - fy,
                                ix[static_cast<std::size_t>(goal)] - fx) *
                  57.29578f;
    // Atan2 gives a signed angle; this brings it into the joystick's 0 to 360, so -90 becomes 270.
    if (angle < 0.0f) angle += 360.0f;
    joystickAngle = angle;
    joystickPower = 1.0f;
}

void World::TouchMove() {
    bspeed[0] = bspeedScale[0] * tuning.bodyMaxSpeed * joystickPower;
    // Joystick angles count from the x axis, headings from the y axis, hence the quarter turn.
    // Angle 0 becomes -90 and the direction (1, 0); angle 90 becomes 0 and (0, 1).
    const float a = (joystickAngle - 90.0f) * engine::kDegToRad;
    bux[0] = -engine::Sin(a);
    buy[0] = engine::Cos(a);
    const float step = bspeed[0] * tuning.dt;
    // The player is held inside the arena here; AiMove has no such clamp and leaves the border to
    // Wander.
    bx[0] = std::clamp(bx[0] + bux[0] * step, minX, maxX);
    by[0] = std::clamp(by[0] + buy[0] * step, minY, maxY);
}

// ---- a Body's step --------------------------------------------------------------------------

void World::BodyStep(int b) {
    const auto k = static_cast<std::size_t>(b);
    // A Body killed earlier in this frame still exists until the frame ends, so it has to be
    // stopped here from moving and capturing.
    if (isGameover || dying[k]) return;
    if (isAI[k]) {
        AiControl(b);
    } else {
        TouchMove();
    }
    isIdle[k] = 1;
    bool touched = false;
    // Searches from the position just moved to. It captures and deals damage on the way, and
    // reports in touched whether a living rival was under the circle, which picks the branch
    // below.
    FindFollower(b, touched);
    if (!touched) {
        circleR[k] = circleG[k] = circleB[k] = 1.0f;
        circleA[k] = healthPart[k];
        if (health[k] < originalHealth[k]) {
            // Rest adds up over untouched frames until healing is allowed. Any touch puts it back
            // to zero, so the whole wait starts again.
            idleTime[k] += tuning.dt;
            if (idleTime[k] >= tuning.addHealthIdleTime) canHeal[k] = 1;
        } else {
            canHeal[k] = 0;
            circleA[k] = 1.0f;  // the quiet white of full health
            idleTime[k] = 0.0f;
        }
    } else {
        canHeal[k] = 0;
        isIdle[k] = 0;
        idleTime[k] = 0.0f;
        circleR[k] = 1.0f;
        circleG[k] = circleB[k] = 0.0f;
        circleA[k] = healthPart[k];
        circleAngle[k] += tuning.defendCircleRotateSpeed * tuning.dt;
    }
    if (dying[k]) return;
    // The rate shrinks with every follower and can reach zero or less, where healing would turn
    // into harm. Such a Body gets no healing and falls through to the low-health colour.
    if (refreshRate[k] > 0.0f && canHeal[k]) {
        AutoRefreshHealth(b);
    } else if (isIdle[k] && health[k] < kLowHealth) {
        circleR[k] = 1.0f;
        circleG[k] = 0.92f;
        circleB[k] = 0.0f;
        // Fades with the health left but stays visible: health 24 gives 0.8, while 15 and
        // everything below give 0.5.
        circleA[k] = std::max(0.5f, health[k] / kLowHealth);
    }
    labelX[k] = bx[k];
    labelY[k] = by[k] - 1.3f;
    barX[k] = bx[k] - 0.5f;
    barY[k] = by[k] - 1.7f;
}

void World::AutoRefreshHealth(int b) {
    const auto k = static_cast<std::size_t>(b);
    if (health[k] < originalHealth[k]) {
        // ChangeHealth writes circleA too, so the colours must be set after it for the healing
        // circle to show at full strength.
        ChangeHealth(b, refreshRate[k] * tuning.dt);
        // The spin shows the healing speed: 120 degrees a second at the original rate, 60 at half
        // of it.
        circleAngle[k] += tuning.dt * (refreshRate[k] / tuning.originalRefreshRate * 120.0f);
        circleR[k] = circleB[k] = 0.0f;
        circleG[k] = circleA[k] = 1.0f;
    } else {
        circleR[k] = circleG[k] = circleB[k] = circleA[k] = 1.0f;
        canHeal[k] = 0;
        health[k] = originalHealth[k];
    }
}

// ---- the follower search --------------------------------------------------------------------

void World::RebuildItemGrid() {
    // A counting sort by cell: count into the slot after each cell, sum up to get the starts, then
    // place. Cells with 2, 0 and 1 Items give starts 0, 2, 2, 3, and the empty middle cell is the
    // range 2 to 2.
    Grid& g = items_;
    std::fill(g.start.begin(), g.start.end(), 0u);
    const std::size_t n = ix.size();
    for (std::size_t i = 0; i < n; ++i) {
        const int c = g.CellY(iy[i]) * g.width + g.CellX(ix[i]);
        ++g.start[static_cast<std::size_t>(c) + 1];
    }
    for (std::size_t c = 1; c < g.start.size(); ++c)
        g.start[c] += g.start[c - 1];
    // Placing advances a position per cell. It works on a copy, because start must keep the ranges
    // Overlap reads.
    std::copy(g.start.begin(), g.start.end(), g.cursor.begin());
    // Going by index keeps each cell in ascending order, so the order in which Overlap finds Items
    // is repeatable.
    for (std::size_t i = 0; i < n; ++i) {
        const int c = g.CellY(iy[i]) * g.width + g.CellX(ix[i]);
        g.entries[g.cursor[static_cast<std::size_t>(c)]++] = static_cast<std::uint32_t>(i);
    }
    itemsMoved_ = false;
}

// Each Body sits in every cell of its circle's box, widened by what the circle can move and grow
// within one frame: the grid is built once per frame and stays good for all of it.
void World::RebuildBodyGrid() {
    Grid& g = bodies_;
    float fastest = 0.0f;
    const std::size_t n = bx.size();
    for (std::size_t b = 0; b < n; ++b)
        fastest = std::max(fastest, bspeedScale[b] * tuning.bodyMaxSpeed);
    // One frame's travel of the fastest Body, plus the growth from a full buffer of captures, plus
    // a little for rounding. At speed 5, a step of 0.02, radius 1 and a scale factor of 0.02 that
    // is 0.1 + 0.2 + 0.01 = 0.31.
    bodySlack_ =
        fastest * tuning.dt +
        static_cast<float>(kOverlapSlots) * tuning.circleScaleFactor * tuning.circleRadius + 0.01f;
    std::fill(g.start.begin(), g.start.end(), 0u);
    // Shared by the counting and the placing pass, which must visit exactly the same cells;
    // otherwise the placing would run into a neighbour's range.
    auto forCells = [&](std::size_t b, auto&& f) {
        const float r = tuning.circleRadius * circleScale[b] + bodySlack_;
        const int x0 = g.CellX(bx[b] - r), x1 = g.CellX(bx[b] + r);
        const int y0 = g.CellY(by[b] - r), y1 = g.CellY(by[b] + r);
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x)
                f(static_cast<std::size_t>(y * g.width + x));
        }
    };
    for (std::size_t b = 0; b < n; ++b) {
        if (exists[b]) forCells(b, [&](std::size_t c) { ++g.start[c + 1]; });
    }
    for (std::size_t c = 1; c < g.start.size(); ++c)
        g.start[c] += g.start[c - 1];
    // A Body fills several cells, so the total is known only after the sums, where the last start
    // holds it.
    g.entries.resize(g.start.back());
    std::copy(g.start.begin(), g.start.end(), g.cursor.begin());
    for (std::size_t b = 0; b < n; ++b) {
        if (exists[b])
            forCells(b, [&](std::size_t c) {
                g.entries[g.cursor[c]++] = static_cast<std::uint32_t>(b);
            });
    }
}

// At most ten colliders under the defend circle, cell by cell; found[k] >= 0 is an Item,
// found[k] < 0 the Body ~found[k].
int World::Overlap(int b, std::int32_t (&found)[10]) {
    // Besides the first search of a frame, this catches a death earlier in the same frame, which
    // scattered followers to new places.
    if (itemsMoved_) RebuildItemGrid();
    const auto k = static_cast<std::size_t>(b);
    const float cx = bx[k], cy = by[k];
    const float r = tuning.circleRadius * circleScale[k];
    const float reachItem = r + tuning.itemRadius;
    const float reachItem2 = reachItem * reachItem;
    const int x0 = items_.CellX(cx - reachItem), x1 = items_.CellX(cx + reachItem);
    const int y0 = items_.CellY(cy - reachItem), y1 = items_.CellY(cy + reachItem);
    // A fresh mark per search makes all old stamps invalid at once, with no clearing of the array.
    const std::uint32_t mark = ++stamp_;
    bodyStamp_[k] = mark;  // never itself
    int count = 0;
    // The search stops at the tenth hit, so cell order, and Items before Bodies within a cell,
    // decide what is found in a crowd. The rest wait for a later frame.
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const auto c = static_cast<std::size_t>(y * items_.width + x);
            for (std::uint32_t e = items_.start[c]; e < items_.start[c + 1]; ++e) {
                const std::uint32_t i = items_.entries[e];
                const float dx = ix[i] - cx, dy = iy[i] - cy;
                if (dx * dx + dy * dy > reachItem2) continue;
                found[count++] = static_cast<std::int32_t>(i);
                if (count == kOverlapSlots) return count;
            }
            // The Items' box is enough for Bodies too: each Body is filed under its whole circle,
            // so two circles that meet share a cell inside this box.
            for (std::uint32_t e = bodies_.start[c]; e < bodies_.start[c + 1]; ++e) {
                const std::uint32_t j = bodies_.entries[e];
                if (bodyStamp_[j] == mark) continue;
                // Stamped before the distance test, so a Body filed in several cells is tested
                // once and cannot be hurt twice by one search.
                bodyStamp_[j] = mark;
                if (!exists[j]) continue;
                const float dx = bx[j] - cx, dy = by[j] - cy;
                const float reach = r + tuning.circleRadius * circleScale[j];
                if (dx * dx + dy * dy > reach * reach) continue;
                // The complement keeps Body 0 apart from Item 0: Body 0 becomes -1 and Body 3
                // becomes -4.
                found[count++] = ~static_cast<std::int32_t>(j);
                if (count == kOverlapSlots) return count;
            }
        }
    }
    return count;
}

void World::FindFollower(int b, bool& touched) {
    std::int32_t found[10];
    const int n = Overlap(b, found);
    for (int h = 0; h < n; ++h) {
        const std::int32_t f = found[h];
        if (f >= 0) {
            const auto i = static_cast<std::size_t>(f);
            const int owner = BodyExists(iowner[i]) ? iowner[i] : -1;
            // A free Item is taken and a rival's unprotected one is stolen. The Body's own Items
            // and protected ones are left alone, though they still used up a slot in the buffer.
            if (!ifollowed[i] && owner < 0) {
                AddItem(b, f);
            } else if (owner >= 0 && owner != b && !iprotected[i]) {
                // Removal has to come first: it clears the owner and the followed flag, which
                // AddItem then sets for the new owner.
                RemoveItem(owner, f);
                AddItem(b, f);
            }
            continue;
        }
        const int other = ~f;
        if (dying[static_cast<std::size_t>(other)]) continue;
        // Damage is per second and scaled to the step. It goes one way; the other Body strikes
        // back in its own step.
        ChangeHealth(other, -(damage[static_cast<std::size_t>(b)] * tuning.dt));
        touched = true;
    }
}

void World::AddItem(int b, int item) {
    const auto i = static_cast<std::size_t>(item);
    iskin[i] = bskin[static_cast<std::size_t>(b)];
    followers[static_cast<std::size_t>(b)].push_back(item);
    ifollowed[i] = 1;
    iowner[i] = b;
    // Without protection two overlapping circles could pass an Item back and forth every frame.
    // The countdown is not set here: ItemStep refills it whenever it runs out.
    iprotected[i] = 1;
    ++captures;
    ChangePerDamageAndCircle(b);
}

void World::RemoveItem(int b, int item) {
    auto& list = followers[static_cast<std::size_t>(b)];
    auto it = std::find(list.begin(), list.end(), item);
    // An ordered erase, so the remaining followers keep their sequence, which ItemStep and Die
    // walk through.
    if (it != list.end()) list.erase(it);
    ifollowed[static_cast<std::size_t>(item)] = 0;
    iowner[static_cast<std::size_t>(item)] = -1;
    ChangePerDamageAndCircle(b);
}

void World::ChangePerDamageAndCircle(int b) {
    const auto k = static_cast<std::size_t>(b);
    // Everything is worked out afresh from the list's size, so repeated captures and losses leave
    // no rounding drift. Callers must change the list first.
    const float n = static_cast<float>(followers[k].size());
    damage[k] = tuning.perDamageFactor * n;
    circleScale[k] = tuning.originalCircleScale + tuning.circleScaleFactor * n;
    refreshRate[k] = tuning.originalRefreshRate - tuning.refreshRateFactor * n;
}

void World::ChangeHealth(int b, float add) {
    const auto k = static_cast<std::size_t>(b);
    // Several rivals can hit a Body in the frame it dies. Without this it would be queued and
    // counted as dead more than once.
    if (dying[k]) return;
    health[k] += add;
    healthPart[k] = health[k] / originalHealth[k];
    circleA[k] = healthPart[k];
    innerBarScale[k] = healthPart[k];
    if (health[k] <= 0.0f) Die(b);
}

void World::Die(int b) {
    const auto k = static_cast<std::size_t>(b);
    dying[k] = 1;
    // The Body's exists flag is cleared in Frame after all steps, so it does not change under the
    // loops and grid ranges still in use.
    dead_.push_back(b);
    ++deaths;
    if (isAI[k]) {
        // A computer player's followers are scattered over the arena. The player's stay as they
        // are, since that death ends the game.
        for (std::int32_t item : followers[k])
            ResetItem(item);
    } else {
        isGameover = true;
    }
    auto it = std::find(bodyList.begin(), bodyList.end(), b);
    if (it != bodyList.end()) bodyList.erase(it);
}

void World::ResetItem(int item) {
    const auto i = static_cast<std::size_t>(item);
    // Two separate statements fix that x is drawn before y. As arguments of one call their order
    // would be open, and the same seed could give another match.
    const float x = rng.Range(minX, maxX);
    const float y = rng.Range(minY, maxY);
    ifollowed[i] = 0;
    ix[i] = x;
    iy[i] = y;
    itemsMoved_ = true;
}

// ---- an Item's step -------------------------------------------------------------------------

void World::ItemStep(int item) {
    const auto i = static_cast<std::size_t>(item);
    if (ifollowed[i]) {
        const Tuning& t = tuning;
        // A followed Item must have a valid owner, as this index is not checked; AddItem and
        // RemoveItem set the flag and the owner together.
        const auto b = static_cast<std::size_t>(iowner[i]);
        const float px = ix[i], py = iy[i];
        float vx = ivx[i], vy = ivy[i];
        // Cohesion: seek the Body's position.
        float sx = bx[b] - px, sy = by[b] - py;
        float len = std::sqrt(sx * sx + sy * sy);
        // Steering is the wanted velocity minus the present one. At speed 2 toward a Body with a
        // top speed of 5 the pull is 3. On the Body's very position there is no direction, and
        // what remains is braking.
        float seekX = -vx, seekY = -vy;
        if (len > 1e-5f) {
            seekX += sx / len * t.itemMaxSpeed;
            seekY += sy / len * t.itemMaxSpeed;
        }
        // Separation: flee every follower of the same Body that is too close.
        float sepX = 0.0f, sepY = 0.0f;
        const float r = t.separationRadius;
        // A slightly wider radius for the squared test, which spares most square roots. The margin
        // keeps rounding from dropping a neighbour that the exact test below would accept.
        const float far = r * 1.001f + 1e-6f;
        const float far2 = far * far;
        for (std::int32_t other : followers[b]) {
            if (other == item) continue;
            const float dx = ix[static_cast<std::size_t>(other)] - px;
            const float dy = iy[static_cast<std::size_t>(other)] - py;
            const float d2 = dx * dx + dy * dy;
            if (d2 >= far2) continue;
            const float d = std::sqrt(d2);
            if (d >= r) continue;
            // Each close neighbour adds its own full steering term, braking included, so a crowd
            // pushes harder than one. Two Items on the same spot brake without a direction.
            sepX -= vx;
            sepY -= vy;
            if (d > 1e-5f) {
                sepX -= dx / d * t.itemMaxSpeed;
                sepY -= dy / d * t.itemMaxSpeed;
            }
        }
        float fx = seekX * t.weightCohesion + sepX * t.weightSeparation;
        float fy = seekY * t.weightCohesion + sepY * t.weightSeparation;
        const float f2 = fx * fx + fy * fy;
        if (f2 > t.itemMaxForce * t.itemMaxForce) {
            const float f = std::sqrt(f2);
            fx = fx / f * t.itemMaxForce;
            fy = fy / f * t.itemMaxForce;
        }
        vx += fx / t.itemMass * t.dt;
        vy += fy / t.itemMass * t.dt;
        const float v2 = vx * vx + vy * vy;
        if (v2 > t.itemMaxSpeed * t.itemMaxSpeed) {
            const float v = std::sqrt(v2);
            vx = vx / v * t.itemMaxSpeed;
            vy = vy / v * t.itemMaxSpeed;
        }
        // The position uses the velocity just updated, so the force acts within the same step.
        ix[i] = px + vx * t.dt;
        iy[i] = py + vy * t.dt;
        ivx[i] = vx;
        ivy[i] = vy;
        // Facing follows the velocity; a standing Item keeps the one it had.
        const float speed = std::sqrt(vx * vx + vy * vy);
        if (speed > 1e-5f) {
            ifx[i] = vx / speed;
            ify[i] = vy / speed;
        }
    }
    if (iprotected[i]) {
        iprotect[i] -= tuning.dt;
        if (iprotect[i] <= 0.0f) {
            // Refilled at the end of a protection rather than at the next capture, so that AddItem
            // only has to set the flag.
            iprotect[i] = tuning.protectTime;
            iprotected[i] = 0;
        }
    }
}

// ---- the computer players -------------------------------------------------------------------

bool World::IsOverBound(float x, float y) const {
    return x < minX || x > maxX || y < minY || y > maxY;
}

int World::Draw(std::span<const int> chances) {
    return BodyAIManager::PickByChance(chances, rng.Range(0, 100));
}

void World::Face(int b, float degrees) {
    const auto k = static_cast<std::size_t>(b);
    // The angle is kept beside the direction because Escape turns around from it. Here 0 degrees
    // points along (0, 1) and 90 along (-1, 0).
    ai[k].moveDirection = degrees;
    const float a = degrees * engine::kDegToRad;
    bux[k] = -engine::Sin(a);
    buy[k] = engine::Cos(a);
}

void World::AiMove(int b) {
    const auto k = static_cast<std::size_t>(b);
    bspeed[k] = bspeedScale[k] * tuning.bodyMaxSpeed;
    const float step = bspeed[k] * tuning.dt;
    bx[k] += bux[k] * step;
    by[k] += buy[k] * step;
}

void World::AiControl(int b) {
    // One behaviour runs per frame. A switch made inside it takes effect on the next frame, so
    // changing plans costs a frame or more of standing still.
    switch (ai[static_cast<std::size_t>(b)].behaviour) {
        case Behaviour::none:
            ai[static_cast<std::size_t>(b)].behaviour = Behaviour::wander;
            break;
        case Behaviour::wander:
            Wander(b);
            break;
        case Behaviour::collect:
            CollectItem(b);
            break;
        case Behaviour::attack:
            Attack(b);
            break;
        case Behaviour::escape:
            Escape(b);
            break;
    }
}

void World::Wander(int b) {
    const auto k = static_cast<std::size_t>(b);
    Ai& a = ai[k];
    if (a.isStartWander) {
        const float dx = a.originalX - bx[k], dy = a.originalY - by[k];
        // The stretch is done. The behaviour stays wander, so the next frame draws again.
        if (dx * dx + dy * dy >= a.sqrTargetWanderDistance) {
            a.isStartWander = false;
            return;
        }
        // Past the border the Body switches to escape and still takes this frame's step; the turn
        // comes on the next frame.
        if (IsOverBound(bx[k], by[k])) {
            a.isStartWander = false;
            a.behaviour = Behaviour::escape;
        }
        AiMove(b);
        return;
    }
    const int next = Draw(kBehaviourChances[static_cast<std::size_t>(a.phase)]);
    if (next != 0) {
        a.behaviour = next == 1 ? Behaviour::collect : Behaviour::attack;
        return;
    }
    a.isStartWander = true;
    a.originalX = bx[k];
    a.originalY = by[k];
    // The limit is drawn between squares, so the check above needs no root. A map height of 50
    // gives 10 to 30 units, squared 100 to 900; an even draw there favours long walks, as half of
    // them exceed 22 units.
    const float shortest = mapHeight * 0.2f, longest = mapHeight * 0.6f;
    a.sqrTargetWanderDistance = rng.Range(shortest * shortest, longest * longest);
    Face(b, static_cast<float>(rng.Range(0, 360)));
}

void World::Escape(int b) {
    const auto k = static_cast<std::size_t>(b);
    Ai& a = ai[k];
    if (a.isStartEscape) {
        AiMove(b);
        const float dx = a.escapeX - bx[k], dy = a.escapeY - by[k];
        // Distance is measured from where the escape began, not from the border, and the Body
        // walks straight until it is covered.
        if (std::sqrt(dx * dx + dy * dy) < tuning.targetEscapeDistance) return;
        a.isStartEscape = false;
        a.isStartWander = false;
        a.behaviour = Behaviour::wander;
        return;
    }
    a.isStartEscape = true;
    a.escapeX = bx[k];
    a.escapeY = by[k];
    // Turns back the way it came. The sum may pass 360, which the sine and cosine in Face take as
    // it is: 270 becomes 450, the same heading as 90.
    Face(b, a.moveDirection + 180.0f);
}

void World::CollectItem(int b) {
    const auto k = static_cast<std::size_t>(b);
    Ai& a = ai[k];
    if (a.isStartCollectItem) {
        // The walk ends when anyone has taken the Item, this Body included. The heading is set
        // once at the start, since ItemStep leaves an Item that follows nobody where it is.
        const bool taken = a.findIndex < 0 || ifollowed[static_cast<std::size_t>(a.findIndex)];
        if (!taken) {
            AiMove(b);
            return;
        }
        a.isStartCollectItem = false;
        a.behaviour = Behaviour::wander;
        return;
    }
    a.isStartCollectItem = true;
    a.findIndex = FindItem(b, a.moveX, a.moveY);
    if (a.findIndex == -1) {
        a.isStartCollectItem = false;
        a.behaviour = Behaviour::wander;
    }
    Face(b, AngleDegree(bx[k], by[k], a.moveX, a.moveY));
}

// The nearest free Item within half the arena's width; the earlier one on ties.
int World::FindItem(int b, float& x, float& y) const {
    const auto k = static_cast<std::size_t>(b);
    const float halfWidth = mapWidth * 0.5f;
    const float maxFind = halfWidth * halfWidth;
    float best = kNoItemYet;
    int idx = -1;
    const int n = static_cast<int>(ix.size());
    for (int i = 0; i < n; ++i) {
        if (!ItemIsFree(i)) continue;
        const float dx = bx[k] - ix[static_cast<std::size_t>(i)];
        const float dy = by[k] - iy[static_cast<std::size_t>(i)];
        const float d2 = dx * dx + dy * dy;
        if (d2 < best && d2 < maxFind) {
            best = d2;
            idx = i;
        }
    }
    // A miss returns -1 with the origin as the place, so the caller's coordinates are always set.
    x = idx < 0 ? 0.0f : ix[static_cast<std::size_t>(idx)];
    y = idx < 0 ? 0.0f : iy[static_cast<std::size_t>(idx)];
    return idx;
}

int World::FindAttackBody(int b) {
    // Drawn before the empty check, so a call uses up its random number even when there is no
    // target.
    const int kind =
        Draw(kAttackChances[static_cast<std::size_t>(ai[static_cast<std::size_t>(b)].phase)]);
    if (bodyList.empty()) return -1;
    const auto k = static_cast<std::size_t>(b);
    const std::size_t n = bodyList.size();
    // The head of the list is the answer whenever a search below finds nothing better, for example
    // when no Body has a follower.
    std::size_t idx = 0;
    switch (kind) {
        case 0: {  // the nearest other Body within 100 units, else the head of the list
            float best = kNearestBodyRange;
            for (std::size_t i = 0; i < n; ++i) {
                const auto j = static_cast<std::size_t>(bodyList[i]);
                if (j == k) continue;
                const float dx = bx[j] - bx[k], dy = by[j] - by[k];
                const float d2 = dx * dx + dy * dy;
                if (d2 < best) {
                    best = d2;
                    idx = i;
                }
            }
            break;
        }
        case 1: {  // fewest followers
            std::size_t best = 1000;
            for (std::size_t i = 0; i < n; ++i) {
                const std::size_t c = followers[static_cast<std::size_t>(bodyList[i])].size();
                if (c < best) {
                    best = c;
                    idx = i;
                }
            }
            break;
        }
        case 2: {  // most followers
            std::size_t best = 0;
            for (std::size_t i = 0; i < n; ++i) {
                const std::size_t c = followers[static_cast<std::size_t>(bodyList[i])].size();
                if (c > best) {
                    best = c;
                    idx = i;
                }
            }
            break;
        }
        default:
            return 0;  // the player's Body
    }
    return bodyList[idx];
}

void World::Attack(int b) {
    const auto k = static_cast<std::size_t>(b);
    Ai& a = ai[k];
    if (a.isStartAttack) {
        const int target = a.followBody;
        // A target can die between two frames, or be -1 from an empty list, so it is checked
        // before it is used as an index.
        bool over = !BodyExists(target);
        if (!over) {
            const auto t = static_cast<std::size_t>(target);
            const float dx = bx[t] - bx[k], dy = by[t] - by[k];
            if (dx * dx + dy * dy < kAttackReach) {
                over = true;
            } else if (a.attackTimeLimit) {
                a.presentAttackTime += tuning.dt;
                over = a.attackPersistentTime < a.presentAttackTime;
            }
        }
        if (over) {
            a.isStartAttack = false;
            a.behaviour = Behaviour::wander;
            return;
        }
        const auto t = static_cast<std::size_t>(target);
        // The target moves, so the heading is renewed every frame, unlike the fixed one toward an
        // Item.
        Face(b, AngleDegree(bx[k], by[k], bx[t], by[t]));
        AiMove(b);
        return;
    }
    a.followBody = FindAttackBody(b);
    if (BodyExists(a.followBody)) {
        const auto t = static_cast<std::size_t>(a.followBody);
        Face(b, AngleDegree(bx[k], by[k], bx[t], by[t]));
    }
    // Set even without a valid target; the next frame then finds the attack over and goes back to
    // wandering.
    a.isStartAttack = true;
    // A draw of 0 gives a chase without a time limit, which ends when the target is gone or within
    // 2 units. Any other draw limits it to a random time.
    if (rng.Range(0, 5) != 0) {
        a.presentAttackTime = 0.0f;
        a.attackTimeLimit = true;
        a.attackPersistentTime = rng.Range(tuning.attackMinTime, tuning.attackMaxTime);
    } else {
        a.attackTimeLimit = false;
    }
}

}  // namespace kernel
