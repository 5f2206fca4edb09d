#include "engine/physics/TriangleGrid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace engine::bullet {

namespace {

// A car's contacts and sweep put boxes of up to about 5 m to a mesh: they fit the reach, and begin in cells of 2 m
// whose lists hold the leaves within 8 m.
constexpr btScalar CellSize = btScalar(2);
constexpr btScalar Reach = btScalar(6);
constexpr int MaxCellsPerAxis = 1024;
// The tops are kept over cells of 1 m.
constexpr btScalar TopCellSize = btScalar(1);
constexpr int QuantizedSteps = 65536;
// How many entries the cells' lists may hold in all: EntriesPerLeaf for each leaf, or MinEntryBudget for a small mesh.
constexpr std::uint64_t EntriesPerLeaf = 256;
constexpr std::uint64_t MinEntryBudget = std::uint64_t(1) << 20;

bool Holds(const btQuantizedBvhNode& outer, const btQuantizedBvhNode& inner) {
    for (int axis = 0; axis < 3; ++axis) {
        if (outer.m_quantizedAabbMin[axis] > inner.m_quantizedAabbMin[axis] ||
            outer.m_quantizedAabbMax[axis] < inner.m_quantizedAabbMax[axis]) {
            return false;
        }
    }
    return true;
}

} // namespace

// Worked out in double, so that the plane is the triangle's to the last bit of a float.
TriangleGrid::Plane TriangleGrid::PlaneOf(const std::array<btVector3, 3>& corners) {
    using Point = std::array<double, 3>;
    const auto point = [&](std::size_t i) { return Point{corners[i].x(), corners[i].y(), corners[i].z()}; };
    const auto minus = [](const Point& p, const Point& q) { return Point{p[0] - q[0], p[1] - q[1], p[2] - q[2]}; };
    const auto length = [](const Point& p) { return std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]); };
    const Point first = minus(point(1), point(0));
    const Point second = minus(point(2), point(0));
    const Point normal{first[1] * second[2] - first[2] * second[1], first[2] * second[0] - first[0] * second[2],
                       first[0] * second[1] - first[1] * second[0]};
    const double area = length(normal);
    Plane plane;
    plane.longest = btScalar(std::max({length(first), length(second), length(minus(point(2), point(1)))}));
    plane.area = btScalar(area);
    if (area > 0) {
        plane.normal.setValue(btScalar(normal[0] / area), btScalar(normal[1] / area), btScalar(normal[2] / area));
    } else {
        plane.normal.setValue(0, 0, 0);
    }
    btVector3 low = corners[0];
    btVector3 high = corners[0];
    for (const btVector3& corner : corners) {
        low.setMin(corner);
        high.setMax(corner);
    }
    plane.size = (high - low).length();
    return plane;
}

TriangleGrid::TriangleGrid(btBvhTriangleMeshShape& mesh) {
    if (ReadLeaves(mesh) && ReadTriangles(mesh)) {
        FillCells();
        FillTops();
    } else {
        tree = nullptr;
        leaves.clear();
        boxes.clear();
        triangles.clear();
        planes.clear();
        bounds.clear();
    }
}

// The leaves in the order Bullet's walk meets them: the order they are stored in.
bool TriangleGrid::ReadLeaves(btBvhTriangleMeshShape& mesh) {
    btOptimizedBvh* bvh = mesh.getOptimizedBvh();
    if (!bvh || !bvh->isQuantized() || bvh->getQuantizedNodeArray().size() == 0) {
        return false;
    }
    tree = bvh;
    const auto& nodes = bvh->getQuantizedNodeArray();
    // The tree fills the front of the array: the root's subtree.
    const int used = nodes[0].isLeafNode() ? 1 : nodes[0].getEscapeIndex();
    if (used < 1 || used > nodes.size()) {
        return false;
    }
    // A tree of n leaves has 2n - 1 nodes.
    leaves.reserve(std::size_t(used + 1) / 2);
    boxes.reserve(std::size_t(used + 1) / 2);
    // The nodes whose subtrees hold the node being read, innermost last, with where their subtrees end.
    std::vector<std::pair<int, int>> enclosing;
    for (int i = 0; i < used; ++i) {
        while (!enclosing.empty() && enclosing.back().second <= i) {
            enclosing.pop_back();
        }
        const btQuantizedBvhNode& node = nodes[i];
        if (!enclosing.empty() && !Holds(nodes[enclosing.back().first], node)) {
            return false;
        }
        if (node.isLeafNode()) {
            Leaf& leaf = leaves.emplace_back();
            std::copy_n(node.m_quantizedAabbMin, 3, leaf.min.begin());
            std::copy_n(node.m_quantizedAabbMax, 3, leaf.max.begin());
            leaf.part = node.getPartId();
            leaf.triangle = node.getTriangleIndex();
            boxes.push_back(BoxLanes(leaf.min, leaf.max));
        } else {
            const int end = i + node.getEscapeIndex();
            if (end <= i + 1 || end > used) {
                return false;
            }
            enclosing.emplace_back(i, end);
        }
    }
    return !leaves.empty();
}

// Each leaf's triangle as Bullet's walks read it from the mesh: the corners scaled by the mesh's scaling; and its box
// as the walk of a cast reads it from the quantized one.
bool TriangleGrid::ReadTriangles(btBvhTriangleMeshShape& mesh) {
    btStridingMeshInterface& data = *mesh.getMeshInterface();
    const btVector3& scaling = data.getScaling();
    triangles.reserve(leaves.size());
    planes.reserve(leaves.size());
    bounds.reserve(leaves.size());
    for (const Leaf& leaf : leaves) {
        if (leaf.part < 0 || leaf.part >= data.getNumSubParts()) {
            return false;
        }
        const unsigned char* vertexBase = nullptr;
        int vertexCount = 0;
        PHY_ScalarType vertexType = PHY_FLOAT;
        int vertexStride = 0;
        const unsigned char* indexBase = nullptr;
        int indexStride = 0;
        int faceCount = 0;
        PHY_ScalarType indexType = PHY_INTEGER;
        data.getLockedReadOnlyVertexIndexBase(&vertexBase, vertexCount, vertexType, vertexStride, &indexBase,
                                              indexStride, faceCount, indexType, leaf.part);
        const bool readable = leaf.triangle >= 0 && leaf.triangle < faceCount &&
                              (indexType == PHY_INTEGER || indexType == PHY_SHORT) &&
                              (vertexType == PHY_FLOAT || vertexType == PHY_DOUBLE);
        std::array<btVector3, 3> corners;
        for (int corner = 0; readable && corner < 3; ++corner) {
            const unsigned char* indices = indexBase + std::ptrdiff_t(leaf.triangle) * indexStride;
            const int index = indexType == PHY_SHORT ? reinterpret_cast<const unsigned short*>(indices)[corner]
                                                     : int(reinterpret_cast<const unsigned int*>(indices)[corner]);
            const unsigned char* vertex = vertexBase + std::ptrdiff_t(index) * vertexStride;
            if (vertexType == PHY_FLOAT) {
                const auto* v = reinterpret_cast<const float*>(vertex);
                corners[corner] = btVector3(v[0] * scaling.getX(), v[1] * scaling.getY(), v[2] * scaling.getZ());
            } else {
                const auto* v = reinterpret_cast<const double*>(vertex);
                corners[corner] = btVector3(btScalar(v[0]) * scaling.getX(), btScalar(v[1]) * scaling.getY(),
                                            btScalar(v[2]) * scaling.getZ());
            }
        }
        data.unLockReadOnlyVertexBase(leaf.part);
        if (!readable) {
            return false;
        }
        triangles.push_back(corners);
        planes.push_back(PlaneOf(corners));
        bounds.push_back({tree->unQuantize(leaf.min.data()), tree->unQuantize(leaf.max.data())});
    }
    return true;
}

// The grid lies along the two axes of the mesh's quantized range that are longest.
void TriangleGrid::FillCells() {
    const Quantized zero{0, 0, 0};
    const Quantized one{1, 1, 1};
    const btVector3 step = tree->unQuantize(one.data()) - tree->unQuantize(zero.data());
    std::array<int, 3> order{0, 1, 2};
    std::sort(order.begin(), order.end(), [&](int a, int b) { return step[a] > step[b]; });
    const auto steps = [&](btScalar metres, int axis) {
        return int(std::clamp(std::ceil(metres / step[axis]), btScalar(1), btScalar(QuantizedSteps)));
    };
    for (std::size_t k = 0; k < 2; ++k) {
        axes[k] = order[k];
        widths[k] = std::max(steps(CellSize, axes[k]), (QuantizedSteps + MaxCellsPerAxis - 1) / MaxCellsPerAxis);
        reaches[k] = steps(Reach, axes[k]);
    }
    up = order[2];
    for (std::size_t k = 0; k < 2; ++k) {
        topWidths[k] = std::max(steps(TopCellSize, axes[k]), (QuantizedSteps + MaxCellsPerAxis - 1) / MaxCellsPerAxis);
    }
    WidenToFit(widths, reaches);
    for (std::size_t k = 0; k < 2; ++k) {
        cellCounts[k] = (QuantizedSteps - 1) / widths[k] + 1;
    }
    const auto eachCell = [&](const Leaf& leaf, auto&& visit) {
        const auto [first, last] = CellsOf(leaf, widths, reaches);
        for (int b = first[1]; b <= last[1]; ++b) {
            for (int a = first[0]; a <= last[0]; ++a) {
                visit(std::size_t(b) * std::size_t(cellCounts[0]) + std::size_t(a));
            }
        }
    };
    // Each cell's leaves counted up to where its list ends, then listed from there back, last leaf first, so that a
    // cell lists its leaves in the tree's order and its end comes down to its start.
    const std::size_t cells = std::size_t(cellCounts[0]) * std::size_t(cellCounts[1]);
    cellStarts.assign(cells + 1, 0);
    for (const Leaf& leaf : leaves) {
        eachCell(leaf, [&](std::size_t cell) { ++cellStarts[cell]; });
    }
    for (std::size_t cell = 1; cell < cells; ++cell) {
        cellStarts[cell] += cellStarts[cell - 1];
    }
    cellStarts[cells] = cellStarts[cells - 1];
    cellLeaves = std::make_unique_for_overwrite<std::uint32_t[]>(cellStarts[cells]);
    for (auto index = static_cast<std::uint32_t>(leaves.size()); index-- > 0;) {
        eachCell(leaves[index], [&](std::size_t cell) { cellLeaves[--cellStarts[cell]] = index; });
    }
}

// A leaf reaches the cells whose span or reach beyond it its box meets. Bullet's test takes a box turned inside out
// along an axis, as a leaf's is when its triangle lies outside the tree's quantized range, to overlap a box that spans
// it there: such a leaf reaches the cells between its sides.
std::pair<std::array<int, 2>, std::array<int, 2>>
TriangleGrid::CellsOf(const Leaf& leaf, const std::array<int, 2>& cellWidths, const std::array<int, 2>& beyond) const {
    std::array<int, 2> first{};
    std::array<int, 2> last{};
    for (std::size_t k = 0; k < 2; ++k) {
        const auto axis = std::size_t(axes[k]);
        const int low = std::min(leaf.min[axis], leaf.max[axis]);
        const int high = std::max(leaf.min[axis], leaf.max[axis]);
        first[k] = std::max(low - beyond[k], 0) / cellWidths[k];
        last[k] = high / cellWidths[k];
    }
    return {first, last};
}

// Many large triangles over one another would fill fine cells without end: the cells grow until their entries fit.
void TriangleGrid::WidenToFit(std::array<int, 2>& cellWidths, const std::array<int, 2>& beyond) const {
    const std::uint64_t budget = std::max<std::uint64_t>(MinEntryBudget, EntriesPerLeaf * leaves.size());
    for (;;) {
        std::uint64_t entries = 0;
        for (const Leaf& leaf : leaves) {
            const auto [first, last] = CellsOf(leaf, cellWidths, beyond);
            entries += std::uint64_t(last[0] - first[0] + 1) * std::uint64_t(last[1] - first[1] + 1);
        }
        if (entries <= budget || (cellWidths[0] == QuantizedSteps && cellWidths[1] == QuantizedSteps)) {
            return;
        }
        for (int& width : cellWidths) {
            width = std::min(2 * width, QuantizedSteps);
        }
    }
}

// Each cell's highest top of the leaves that reach into it; none is below every top.
void TriangleGrid::FillTops() {
    const std::array<int, 2> none{};
    WidenToFit(topWidths, none);
    for (std::size_t k = 0; k < 2; ++k) {
        topCounts[k] = (QuantizedSteps - 1) / topWidths[k] + 1;
    }
    // A row read from the last cell on reads past the end.
    tops.assign(std::size_t(topCounts[0]) * std::size_t(topCounts[1]) + RowCells, 0);
    for (const Leaf& leaf : leaves) {
        const auto [first, last] = CellsOf(leaf, topWidths, none);
        const std::uint16_t top = std::max(leaf.min[std::size_t(up)], leaf.max[std::size_t(up)]);
        for (int b = first[1]; b <= last[1]; ++b) {
            std::uint16_t* row = tops.data() + std::size_t(b) * std::size_t(topCounts[0]);
            int a = first[0];
            // A row at a time where the leaf's cells fill one.
            for (; a + RowCells - 1 <= last[0]; a += RowCells) {
                Row cells;
                std::memcpy(&cells, row + a, sizeof cells);
                cells = cells > top ? cells : Row{} + top;
                std::memcpy(row + a, &cells, sizeof cells);
            }
            for (; a <= last[0]; ++a) {
                row[a] = std::max(row[a], top);
            }
        }
    }
}

namespace {

std::int16_t Lane(unsigned short step) {
    return std::int16_t(step ^ 0x8000u);
}

} // namespace

TriangleGrid::Lanes TriangleGrid::BoxLanes(const Quantized& min, const Quantized& max) {
    return Lanes{Lane(min[0]), Lane(min[1]), Lane(min[2]), 0, Lane(max[0]), Lane(max[1]), Lane(max[2]), 0};
}

// The spare lanes never miss.
TriangleGrid::QueryLanes TriangleGrid::QueryOf(const Quantized& min, const Quantized& max) {
    constexpr std::int16_t Top = std::numeric_limits<std::int16_t>::max();
    constexpr std::int16_t Bottom = std::numeric_limits<std::int16_t>::min();
    return {Lanes{Lane(max[0]), Lane(max[1]), Lane(max[2]), Top, Top, Top, Top, Top},
            Lanes{Bottom, Bottom, Bottom, Bottom, Lane(min[0]), Lane(min[1]), Lane(min[2]), Bottom}};
}

// Bullet's test of a query's quantized box against a node's: along each axis, neither begins beyond the other's end.
bool TriangleGrid::Overlap(std::uint32_t leaf, const QueryLanes& query) const {
    const Lanes misses = (boxes[leaf] > query.highest) | (query.lowest > boxes[leaf]);
    std::array<std::uint64_t, 2> halves{};
    std::memcpy(halves.data(), &misses, sizeof misses);
    return (halves[0] | halves[1]) == 0;
}

// Bullet's test of a cast's ray against a node's box widened by the cast box.
bool TriangleGrid::RayPasses(std::uint32_t leaf, const CastRay& ray) const {
    const btVector3 widened[2] = {bounds[leaf][0] - ray.boxMax, bounds[leaf][1] - ray.boxMin};
    btScalar entry = 1;
    return btRayAabb2(ray.from, ray.inverseDirection, ray.signs.data(), widened, entry, btScalar(0), ray.length);
}

template <typename Passes, typename Take>
bool TriangleGrid::Visit(const Quantized& min, const Quantized& max, Passes passes, Take found) const {
    const QueryLanes query = QueryOf(min, max);
    // The box must lie within the span and reach of the cell it begins in.
    std::size_t cell = 0;
    for (std::size_t k = 0; k < 2; ++k) {
        const auto axis = std::size_t(axes[k]);
        const int index = min[axis] / widths[k];
        if (max[axis] < min[axis] || max[axis] >= (index + 1) * widths[k] + reaches[k]) {
            return false;
        }
        cell += k == 0 ? std::size_t(index) : std::size_t(index) * std::size_t(cellCounts[0]);
    }
    const std::uint32_t begin = cellStarts[cell];
    const std::uint32_t end = cellStarts[cell + 1];
    if (end - begin > MaxCellLeaves) {
        return false;
    }
    for (std::uint32_t entry = begin; entry < end; ++entry) {
        const std::uint32_t leaf = cellLeaves[entry];
        if (Overlap(leaf, query) && passes(leaf)) {
            found(leaf);
        }
    }
    return true;
}

// The triangle handed over as Bullet's walk hands it over, from corners of its own, which the callback may change.
void TriangleGrid::HandOver(btTriangleCallback& callback, std::uint32_t leaf) const {
    std::array<btVector3, 3> corners = triangles[leaf];
    callback.processTriangle(corners.data(), leaves[leaf].part, leaves[leaf].triangle);
}

void TriangleGrid::HandOver(btTriangleCallback& callback, const Found& found, const NearConvex* convex) const {
    for (const std::uint32_t leaf : found) {
        if (!convex || MayTouch(leaf, *convex)) {
            HandOver(callback, leaf);
        }
    }
}

bool TriangleGrid::NoneMayTouch(const Found& found, const NearConvex& convex) const {
    return std::none_of(found.begin(), found.end(), [&](std::uint32_t leaf) { return MayTouch(leaf, convex); });
}

void TriangleGrid::Quantize(const btVector3& aabbMin, const btVector3& aabbMax, Quantized& min, Quantized& max) const {
    tree->quantizeWithClamp(min.data(), aabbMin, 0);
    tree->quantizeWithClamp(max.data(), aabbMax, 1);
}

bool TriangleGrid::Overlapping(const btVector3& aabbMin, const btVector3& aabbMax, Found& found) const {
    if (!tree) {
        return false;
    }
    Quantized min;
    Quantized max;
    Quantize(aabbMin, aabbMax, min, max);
    return Visit(
        min, max, [](std::uint32_t) { return true; }, [&](std::uint32_t leaf) { found.Add(leaf); });
}

bool TriangleGrid::KnownClear(const btVector3& aabbMin, const btVector3& aabbMax) const {
    if (!tree) {
        return false;
    }
    Quantized min;
    Quantized max;
    Quantize(aabbMin, aabbMax, min, max);
    return ClearAbove(min, max);
}

// A leaf whose box overlaps the box along the grid's axes reaches into a cell the box reaches into; along the third
// axis, the box begins above its top. A row of cells is read in one go, its cells beyond the box set aside.
bool TriangleGrid::ClearAbove(const Quantized& min, const Quantized& max) const {
    std::array<int, 2> first{};
    std::array<int, 2> last{};
    for (std::size_t k = 0; k < 2; ++k) {
        const auto axis = std::size_t(axes[k]);
        first[k] = min[axis] / topWidths[k];
        last[k] = max[axis] / topWidths[k];
        if (last[k] < first[k] || last[k] - first[k] >= RowCells) {
            return false;
        }
    }
    const Row bottom = Row{} + min[std::size_t(up)];
    const Row cellIndices{0, 1, 2, 3, 4, 5, 6, 7};
    const Row within = cellIndices <= Row{} + std::uint16_t(last[0] - first[0]);
    Row met{};
    for (int b = first[1]; b <= last[1]; ++b) {
        Row row;
        std::memcpy(&row, tops.data() + std::size_t(b) * std::size_t(topCounts[0]) + std::size_t(first[0]), sizeof row);
        met |= (row >= bottom) & within;
    }
    std::array<std::uint64_t, 2> halves{};
    std::memcpy(halves.data(), &met, sizeof met);
    return (halves[0] | halves[1]) == 0;
}

namespace {

// The rounding of one operation on floats, doubled.
constexpr btScalar Rounding = std::numeric_limits<btScalar>::epsilon();

} // namespace

// A corner turned into the world is off by a few roundings of the coordinates it is worked out from; the products and
// sums of the two tests, Bullet's in the world and ours in the mesh's space, by a few dozen in all.
void TriangleGrid::NearConvex::SetRounding(btScalar largestCoordinate, bool meshAtOrigin) {
    cornerError = meshAtOrigin ? btScalar(0) : 16 * Rounding * largestCoordinate;
    coordinateError = (meshAtOrigin ? 64 : 96) * Rounding * largestCoordinate;
}

// Whether the convex shape may come near enough the triangle's plane for Bullet's contact test to go past its test of
// the plane: not when it lies on one side of the plane by more than the test's reach and an allowance for rounding.
// Bullet's plane is turned from the true one by the rounding of the corners and of its cross product, over the
// triangle's area; at a point of the shape, that moves the plane by the turn times the point's distance from the
// triangle's first corner, which a shape and triangle whose boxes meet keep within the boxes' diagonals (whose boxes
// do not meet, Bullet's test does not take at all). Bullet takes the shape's farthest point along a direction of its
// own, which lies in the shape and so no farther out than ours. The allowance is twice all of that.
bool TriangleGrid::MayTouch(std::uint32_t leaf, const NearConvex& convex) const {
    const Plane& plane = planes[leaf];
    const btVector3& corner = triangles[leaf][0];
    const btScalar toA = plane.normal.dot(convex.a - corner);
    const btScalar toB = plane.normal.dot(convex.b - corner);
    const btScalar clear = std::max(std::min(toA, toB), -std::max(toA, toB)) - convex.radius;
    const btScalar edgeError = 2 * convex.cornerError + Rounding * plane.longest;
    const btScalar turn =
        2 * (2 * plane.longest * edgeError + edgeError * edgeError + 4 * Rounding * plane.longest * plane.longest) /
            plane.area +
        16 * Rounding;
    const btScalar allowance =
        2 * (turn * (plane.size + convex.size) + 2 * convex.cornerError + convex.coordinateError);
    // Written so that a triangle without area, or a shape not a number, is handed over.
    return !(clear > convex.reach + allowance);
}

bool TriangleGrid::NearSweep::Clear(const btVector3& axis, const btVector3* triangle) const {
    const btScalar t0 = axis.dot(triangle[0]);
    const btScalar t1 = axis.dot(triangle[1]);
    const btScalar t2 = axis.dot(triangle[2]);
    const btScalar c0 = axis.dot(corners[0]);
    const btScalar c1 = axis.dot(corners[1]);
    const btScalar c2 = axis.dot(corners[2]);
    const btScalar c3 = axis.dot(corners[3]);
    // Written so that an axis that is not a number clears nothing.
    return std::min({c0, c1, c2, c3}) - reach > std::max({t0, t1, t2}) ||
           std::max({c0, c1, c2, c3}) + reach < std::min({t0, t1, t2});
}

bool TriangleGrid::NearSweep::MayTouch(const btVector3* triangle) const {
    const btVector3 normal = (triangle[1] - triangle[0]).cross(triangle[2] - triangle[0]);
    const btScalar area = normal.length();
    if (!(area > 0)) {
        return true;
    }
    const btVector3 unit = normal / area;
    if (Clear(unit, triangle)) {
        return false;
    }
    for (int edge = 0; edge < 3; ++edge) {
        const btVector3 out = (triangle[(edge + 1) % 3] - triangle[edge]).cross(unit);
        const btScalar length = out.length();
        if (length > 0 && Clear(out / length, triangle)) {
            return false;
        }
    }
    return true;
}

// The plane kept for a triangle is its own to the last bit of a float, well within the sweep's tolerance; a triangle
// without area has none and is handed over.
bool TriangleGrid::ProcessConvexcast(btTriangleCallback& callback, const btVector3& from, const btVector3& to,
                                     const btVector3& boxMin, const btVector3& boxMax, const NearSweep* sweep) const {
    if (!tree) {
        return false;
    }
    // The ray as Bullet's walk of a cast sets it up.
    CastRay ray{from, btVector3(0, 0, 0), {}, 0, boxMin, boxMax};
    btVector3 direction = to - from;
    direction.safeNormalize();
    ray.length = direction.dot(to - from);
    for (int axis = 0; axis < 3; ++axis) {
        ray.inverseDirection[axis] =
            direction[axis] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[axis];
        ray.signs[std::size_t(axis)] = ray.inverseDirection[axis] < btScalar(0);
    }
    btVector3 reachMin = from;
    btVector3 reachMax = from;
    reachMin.setMin(to);
    reachMax.setMax(to);
    reachMin += boxMin;
    reachMax += boxMax;
    Quantized min;
    Quantized max;
    tree->quantizeWithClamp(min.data(), reachMin, 0);
    tree->quantizeWithClamp(max.data(), reachMax, 1);
    if (ClearAbove(min, max)) {
        return true;
    }
    return Visit(
        min, max,
        [&](std::uint32_t leaf) {
            return (!sweep || !sweep->Clear(planes[leaf].normal, triangles[leaf].data())) && RayPasses(leaf, ray);
        },
        [&](std::uint32_t leaf) { HandOver(callback, leaf); });
}

} // namespace engine::bullet
