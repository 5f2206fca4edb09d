#include "engine/physics/StaticMeshScene.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LargestCoordinate.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/PhysicsQuery.h"
#include "engine/physics/PrimitiveRayTest.h"
#include "engine/physics/RayTriangle.h"

#include <embree3/rtcore.h>
#include <xmmintrin.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

namespace engine {

namespace {

using Lanes = float __attribute__((vector_size(16)));
using LaneMask = std::int32_t __attribute__((vector_size(16)));

// Whether any lane of a comparison holds: a lane that does has every bit set, its sign bit too, which one instruction
// gathers from all four.
bool AnyLane(LaneMask mask) {
    return _mm_movemask_ps(std::bit_cast<__m128>(mask)) != 0;
}

// Where a triangle lies across the ground (x and z), widened by its margin, for a ray straight up or down: a point
// outside the line of one of its edges by more than the margin is a point where Bullet's test finds no hit. Lane i
// holds edge i's line as across·(x, z) + offset, which is negative outside it; an edge that cannot tell (the triangle
// seen edge-on from above, or an edge so short that Bullet's test of it rounds coarsely) and the fourth lane hold a
// line that nothing is outside of.
struct Footprint {
    Lanes acrossX{0, 0, 0, 0};
    Lanes acrossZ{0, 0, 0, 0};
    Lanes offset{1, 1, 1, 1};

    bool Excludes(float x, float z) const {
        return AnyLane(acrossX * Lanes{x, x, x, x} + acrossZ * Lanes{z, z, z, z} + offset < Lanes{0, 0, 0, 0});
    }
};

// A piece of a triangle, as the grid lists it: a long thin triangle's bounds are far larger than the triangle, and
// every ray through them would be put to the triangle's test; its pieces' bounds hug it. The bounds, lowest x, y, z
// and highest x, y, z, hold where to find the triangle in their fourth lanes (the bits of its part's and its own
// index), which no ray's bounds miss.
struct TrianglePiece {
    Lanes lowest;
    Lanes highest;

    TrianglePiece(const RTCBounds& box, std::uint32_t part, int triangle)
        : lowest{box.lower_x, box.lower_y, box.lower_z, std::bit_cast<float>(part)},
          highest{box.upper_x, box.upper_y, box.upper_z, std::bit_cast<float>(triangle)} {}
    std::uint32_t Part() const { return std::bit_cast<std::uint32_t>(lowest[3]); }
    int Triangle() const { return std::bit_cast<int>(highest[3]); }
};

} // namespace

// One part of a mesh as Bullet's ray test sees it: its triangles in the mesh's own space, scaled as the mesh is, where
// the mesh stands, and the order in which Bullet's tree of the mesh meets each triangle; with each triangle's bounds,
// which Embree's tree holds for the few rays too long for the grid.
struct StaticMeshScene::Part {
    Collider* collider = nullptr;
    const btCollisionObject* object = nullptr;
    int index = 0;
    btTransform toWorld;
    btTransform toLocal;
    // Whether the mesh stands unturned at the origin, so that a finite ray is in its space as it is.
    bool atOrigin = false;
    std::vector<bullet::RayTriangle> triangles;
    std::vector<int> order;
    std::vector<RTCBounds> bounds;
    // Each triangle's footprint where it stands.
    std::vector<Footprint> footprints;
};

namespace {

using Part = StaticMeshScene::Part;
using bullet::LargestCoordinate;

// A ray's hits do not depend on Embree's tree; one instruction set on every machine keeps its code the one the tests
// ran. One thread, since a track's meshes build in a few milliseconds.
constexpr const char* DeviceConfig = "threads=1,isa=sse4.2";

// Bullet's triangle test takes points up to a ten-thousandth of a triangle's size outside its edges, so that a ray
// down a shared edge or across a hairline seam still hits. A triangle's bounds are wider by ten times that, and by
// some eighty float steps of its coordinates for the rounding of the test and of the box tests, so that every triangle
// Bullet's test may accept is put to it.
constexpr btScalar RelativeMargin = btScalar(1e-3);
constexpr btScalar AbsoluteMargin = btScalar(1e-4);
constexpr btScalar CoordinateMargin = btScalar(1e-5);
// A triangle that fills less than PieceFill of its bounds' largest face (a long thin triangle laid across the axes) is
// cut across its longest edge into slices about PieceLength long, metres (about a wheel's ray), at most MaxPieces.
constexpr btScalar PieceLength = btScalar(2);
constexpr btScalar PieceFill = btScalar(0.35);
constexpr int MaxPieces = 64;
// The share of the held triangles' half size that the world's bounds, worked out by Bullet from each mesh's own bounds
// and rounded otherwise, surely reach.
constexpr btScalar HalfSizeShare = btScalar(0.999);

// A part of a mesh as Bullet stores it.
struct MeshData {
    const unsigned char* vertexBase = nullptr;
    const unsigned char* indexBase = nullptr;
    int vertexCount = 0;
    int vertexStride = 0;
    int triangleCount = 0;
    int indexStride = 0;
    PHY_ScalarType vertexType = PHY_FLOAT;
    PHY_ScalarType indexType = PHY_INTEGER;

    MeshData(const btStridingMeshInterface& data, int part) : data(data), part(part) {
        data.getLockedReadOnlyVertexIndexBase(&vertexBase, vertexCount, vertexType, vertexStride, &indexBase,
                                              indexStride, triangleCount, indexType, part);
    }
    ~MeshData() { data.unLockReadOnlyVertexBase(part); }
    MeshData(const MeshData&) = delete;
    MeshData& operator=(const MeshData&) = delete;

    const float* Vertex(int i) const {
        return reinterpret_cast<const float*>(vertexBase + std::size_t(i) * std::size_t(vertexStride));
    }
    const int* Triangle(int i) const {
        return reinterpret_cast<const int*>(indexBase + std::size_t(i) * std::size_t(indexStride));
    }
    // Float coordinates and int indices, every corner one of the part's vertices.
    bool Readable() const {
        if (vertexType != PHY_FLOAT || indexType != PHY_INTEGER) {
            return false;
        }
        for (int i = 0; i < triangleCount; ++i) {
            const int* corners = Triangle(i);
            if (std::any_of(corners, corners + 3, [this](int corner) { return corner < 0 || corner >= vertexCount; })) {
                return false;
            }
        }
        return true;
    }

private:
    const btStridingMeshInterface& data;
    int part;
};

// The triangles of one part of a mesh, in its space as Bullet's ray test reads them.
void ReadPart(const btStridingMeshInterface& data, Part& part) {
    const MeshData mesh(data, part.index);
    const btVector3 scale = data.getScaling();
    std::vector<btVector3> vertices(std::size_t(mesh.vertexCount));
    for (int i = 0; i < mesh.vertexCount; ++i) {
        const float* v = mesh.Vertex(i);
        vertices[std::size_t(i)] = btVector3(v[0] * scale.x(), v[1] * scale.y(), v[2] * scale.z());
    }
    part.triangles.reserve(std::size_t(mesh.triangleCount));
    for (int i = 0; i < mesh.triangleCount; ++i) {
        const int* corners = mesh.Triangle(i);
        part.triangles.emplace_back(std::array<btVector3, 3>{
            vertices[std::size_t(corners[0])], vertices[std::size_t(corners[1])], vertices[std::size_t(corners[2])]});
    }
    // Without Bullet's tree at hand, triangles are taken as they are numbered.
    part.order.resize(part.triangles.size());
    for (std::size_t i = 0; i < part.order.size(); ++i) {
        part.order[i] = static_cast<int>(i);
    }
}

// Where each triangle of the mesh comes in Bullet's walk of its tree, which takes the leaves in the order they are
// stored.
void ReadTreeOrder(const btBvhTriangleMeshShape& shape, std::vector<Part*>& parts) {
    btOptimizedBvh* tree = const_cast<btBvhTriangleMeshShape&>(shape).getOptimizedBvh();
    if (!tree || !tree->isQuantized() || tree->getQuantizedNodeArray().size() == 0) {
        return;
    }
    const auto& nodes = tree->getQuantizedNodeArray();
    // The tree fills the front of the array: the root's subtree.
    const int used = nodes[0].isLeafNode() ? 1 : std::min(nodes[0].getEscapeIndex(), nodes.size());
    int leaves = 0;
    for (int i = 0; i < used; ++i) {
        const btQuantizedBvhNode& node = nodes[i];
        if (!node.isLeafNode()) {
            continue;
        }
        const int partId = node.getPartId();
        const int triangle = node.getTriangleIndex();
        for (Part* part : parts) {
            if (part->index == partId && triangle < static_cast<int>(part->order.size())) {
                part->order[std::size_t(triangle)] = leaves;
            }
        }
        ++leaves;
    }
}

// A mesh's nearest hit on a ray so far.
struct MeshHit {
    const Part* part = nullptr;
    btScalar fraction = 1;
    int order = 0;
    int triangle = -1;
    btVector3 normal{}; // in the mesh's space
};

// A ray's query as the scene's callbacks see it, with the ray in the space of the last part it met.
struct CastContext {
    // Set up only for a walk of Embree's tree.
    RTCIntersectContext embree;
    RayCallback* callback = nullptr;
    std::vector<MeshHit>* hits = nullptr;
    btVector3 from{};
    btVector3 direction{};
    btVector3 to{};
    float length = 0.0f;
    // How far along the ray a piece's bounds must begin to hold a hit still wanted, metres, and where that stretch of
    // the ray ends.
    float reach = 0.0f;
    btVector3 reachEnd{};
    btScalar nearest = 1;
    // Just above the nearest, so that equally near triangles pass Bullet's test, to be ordered by the scene.
    btScalar gate = 1;
    // The part whose space the ray was last put in, and whether the ray wants its collider.
    const Part* localPart = nullptr;
    bool partWanted = false;
    // The triangles put to the test lately (the first testedCount of them, at most all eight): a ray through several
    // pieces of a triangle tests it once.
    struct Tested {
        const Part* part;
        int triangle;
    };
    std::array<Tested, 8> tested;
    std::size_t testedCount = 0;
    btVector3 localFrom{};
    btVector3 localTo{};
    // Whether the ray's ends are finite numbers.
    bool finite = false;
};

// Both points' coordinates finite: a coordinate less itself is 0 unless it is infinite or not a number.
bool Finite(const btVector3& a, const btVector3& b) {
    const Lanes first{a.x(), a.y(), a.z(), 0};
    const Lanes second{b.x(), b.y(), b.z(), 0};
    return !AnyLane(((first - first) != Lanes{0, 0, 0, 0}) | ((second - second) != Lanes{0, 0, 0, 0}));
}

// The fraction just above a hit's, so that an equally near triangle still passes Bullet's test: std::nextafter(x, 2)
// without the library call for the fractions in (0, 2) that rays give.
btScalar JustAbove(btScalar fraction) {
    if (fraction > 0 && fraction < 2) {
        return std::bit_cast<btScalar>(std::bit_cast<std::uint32_t>(fraction) + 1);
    }
    return std::nextafter(fraction, btScalar(2));
}

// A hit of Bullet's test on one of the part's triangles, kept as Bullet's walk of a mesh keeps it: the mesh's nearest
// hit, and of equally near ones the triangle that its tree meets first.
void Report(CastContext& context, const Part& part, int triangle, const bullet::RayTriangle::Hit& found) {
    const MeshHit hit{&part, found.fraction, part.order[std::size_t(triangle)], triangle, found.normal};
    std::vector<MeshHit>& hits = *context.hits;
    const auto known = std::find_if(hits.begin(), hits.end(),
                                    [&part](const MeshHit& other) { return other.part->collider == part.collider; });
    if (known == hits.end()) {
        hits.push_back(hit);
    } else if (hit.fraction < known->fraction || (hit.fraction == known->fraction && hit.order < known->order)) {
        *known = hit;
    }
}

// The triangle's corners where it stands.
std::array<btVector3, 3> WorldCorners(const Part& part, std::size_t triangle) {
    const std::array<btVector3, 3>& corners = part.triangles[triangle].corners;
    return {part.toWorld * corners[0], part.toWorld * corners[1], part.toWorld * corners[2]};
}

btScalar LongestEdge(const std::array<btVector3, 3>& corners) {
    btScalar longest = 0;
    for (std::size_t corner = 0; corner < 3; ++corner) {
        longest = std::max(longest, (corners[corner] - corners[(corner + 1) % 3]).length());
    }
    return longest;
}

// How much wider than a triangle its pieces' bounds are.
btScalar Margin(const std::array<btVector3, 3>& corners) {
    return LongestEdge(corners) * RelativeMargin + AbsoluteMargin +
           std::max({LargestCoordinate(corners[0]), LargestCoordinate(corners[1]), LargestCoordinate(corners[2])}) *
               CoordinateMargin;
}

// Bounds growing to hold points.
struct Bounds {
    btVector3 min{BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT};
    btVector3 max{-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT};

    void Add(const btVector3& point) {
        min.setMin(point);
        max.setMax(point);
    }
};

RTCBounds Widened(const Bounds& bounds, btScalar margin) {
    const btVector3 widen(margin, margin, margin);
    const btVector3 min = bounds.min - widen;
    const btVector3 max = bounds.max + widen;
    return {min.x(), min.y(), min.z(), 0.0f, max.x(), max.y(), max.z(), 0.0f};
}

// Where each piece is found: its part's index and its triangle's.
struct PieceOf {
    std::uint32_t part = 0;
    int triangle = 0;
};

// A footprint's edges are those at least this share of the triangle's longest: Bullet's test of a point against a
// shorter one rounds by more than the margin may hold.
constexpr btScalar FootprintEdge = btScalar(0.1);

Footprint FootprintOf(const std::array<btVector3, 3>& corners, btScalar margin) {
    const btScalar longest = LongestEdge(corners);
    Footprint footprint;
    for (std::size_t edge = 0; edge < 3; ++edge) {
        const btVector3& start = corners[edge];
        const btVector3& end = corners[(edge + 1) % 3];
        const btVector3& opposite = corners[(edge + 2) % 3];
        const btScalar alongX = end.x() - start.x();
        const btScalar alongZ = end.z() - start.z();
        const btScalar across = std::sqrt(alongX * alongX + alongZ * alongZ);
        if (!((end - start).length() >= FootprintEdge * longest) || !(across > 0)) {
            continue;
        }
        btScalar normalX = -alongZ / across;
        btScalar normalZ = alongX / across;
        const btScalar side = normalX * (opposite.x() - start.x()) + normalZ * (opposite.z() - start.z());
        if (!(std::abs(side) > 2 * margin)) {
            continue;
        }
        if (side < 0) {
            normalX = -normalX;
            normalZ = -normalZ;
        }
        footprint.acrossX[edge] = normalX;
        footprint.acrossZ[edge] = normalZ;
        footprint.offset[edge] = margin - (normalX * start.x() + normalZ * start.z());
    }
    return footprint;
}

void AddPiece(const Bounds& bounds, PieceOf of, btScalar margin, std::vector<TrianglePiece>& pieces) {
    pieces.emplace_back(Widened(bounds, margin), of.part, of.triangle);
}

// A triangle's bounds where it stands, widened by its margin.
RTCBounds TriangleBounds(const std::array<btVector3, 3>& corners, btScalar margin) {
    Bounds whole;
    for (const btVector3& corner : corners) {
        whole.Add(corner);
    }
    return Widened(whole, margin);
}

// The pieces of a triangle where it stands: the triangle whole, or its slices across its longest edge. Each slice's
// bounds hold the corners inside it and the points where the edges cross its ends (their rounding is far inside the
// margin); the first and last slices reach past the edge's ends. Widened by the triangle's margin, the pieces' bounds
// hold the triangle, so that a ray that may hit it passes the bounds of one of them at least.
void AddPieces(const std::array<btVector3, 3>& corners, PieceOf of, btScalar margin,
               std::vector<TrianglePiece>& pieces) {
    Bounds whole;
    std::size_t longest = 0;
    btScalar length = 0;
    for (std::size_t edge = 0; edge < 3; ++edge) {
        whole.Add(corners[edge]);
        const btScalar edgeLength = (corners[(edge + 1) % 3] - corners[edge]).length();
        if (edgeLength > length) {
            length = edgeLength;
            longest = edge;
        }
    }
    const btVector3 size = whole.max - whole.min;
    const btScalar largestFace = std::max({size.x() * size.y(), size.y() * size.z(), size.z() * size.x()});
    const btScalar area = (corners[1] - corners[0]).cross(corners[2] - corners[0]).length() * btScalar(0.5);
    if (!(length > PieceLength) || !(area < PieceFill * largestFace)) {
        AddPiece(whole, of, margin, pieces);
        return;
    }
    const int slices = std::min(MaxPieces, static_cast<int>(std::ceil(length / PieceLength)));
    const btVector3& start = corners[longest];
    const btVector3 along = (corners[(longest + 1) % 3] - start) / length;
    std::array<btScalar, 3> at{};
    for (std::size_t corner = 0; corner < 3; ++corner) {
        at[corner] = along.dot(corners[corner] - start);
    }
    for (int slice = 0; slice < slices; ++slice) {
        const bool first = slice == 0;
        const bool last = slice == slices - 1;
        const btScalar low = length * btScalar(slice) / btScalar(slices);
        const btScalar high = length * btScalar(slice + 1) / btScalar(slices);
        Bounds bounds;
        for (std::size_t corner = 0; corner < 3; ++corner) {
            if ((first || at[corner] >= low) && (last || at[corner] <= high)) {
                bounds.Add(corners[corner]);
            }
            const std::size_t next = (corner + 1) % 3;
            for (const btScalar cut : {low, high}) {
                if ((cut == low && first) || (cut == high && last) || (at[corner] < cut) == (at[next] < cut)) {
                    continue;
                }
                const btScalar share = (cut - at[corner]) / (at[next] - at[corner]);
                bounds.Add(corners[corner] + (corners[next] - corners[corner]) * share);
            }
        }
        AddPiece(bounds, of, margin, pieces);
    }
}

void BoundsOfTriangle(const RTCBoundsFunctionArguments* args) {
    const Part& part = *static_cast<const Part*>(args->geometryUserPtr);
    *args->bounds_o = part.bounds[args->primID];
}

// Whether the ray already met the triangle, and if not, notes it. A triangle tested again would report nothing new: the
// first test had as wide a gate.
bool TestedBefore(CastContext& context, const Part& part, int triangle) {
    const std::size_t known = std::min(context.testedCount, context.tested.size());
    for (std::size_t i = 0; i < known; ++i) {
        if (context.tested[i].part == &part && context.tested[i].triangle == triangle) {
            return true;
        }
    }
    context.tested[context.testedCount % context.tested.size()] = {&part, triangle};
    ++context.testedCount;
    return false;
}

// The ray against one triangle of a part, by Bullet's test.
void TestTriangle(CastContext& context, const Part& part, int index) {
    if (context.localPart != &part) {
        context.localPart = &part;
        context.partWanted = context.callback->Filter().Accepts(*part.collider);
        // The ray in the mesh's space, worked out as Bullet's world ray test does. With the mesh at the origin, that
        // leaves a finite ray as it is but for the signs of zeros, which the triangle test does not tell apart.
        context.localFrom = part.atOrigin && context.finite ? context.from : part.toLocal * context.from;
        context.localTo = part.atOrigin && context.finite ? context.to : part.toLocal * context.to;
    }
    bullet::RayTriangle::Hit hit;
    if (!context.partWanted || TestedBefore(context, part, index) ||
        !part.triangles[std::size_t(index)].Cast(context.localFrom, context.localTo, context.gate, hit)) {
        return;
    }
    Report(context, part, index, hit);
    // With one slot, nothing beyond the nearest hit so far is wanted; a triangle as near still reaches into the ray,
    // its bounds being wider than the triangle.
    if (context.callback->NearestOnly() && hit.fraction < context.nearest) {
        context.nearest = hit.fraction;
        context.gate = JustAbove(hit.fraction);
        context.reach = std::min(context.reach, context.length * context.nearest);
        context.reachEnd = context.from + context.direction * context.reach;
    }
}

void TriangleIntersect(const RTCIntersectFunctionNArguments* args) {
    if (!args->valid[0]) {
        return;
    }
    auto& context = *reinterpret_cast<CastContext*>(args->context);
    const Part& part = *static_cast<const Part*>(args->geometryUserPtr);
    TestTriangle(context, part, static_cast<int>(args->primID));
    float& reach = RTCRayN_tfar(RTCRayHitN_RayN(args->rayhit, args->N), args->N, 0);
    reach = context.reach;
}

// The pieces of the parts by the cells of a grid across the ground (x and z) that their bounds cover, for the short
// rays most queries cast (a wheel's, a shadow's): such a ray crosses a cell or a few and tests the bounds of the pieces
// listed there, which costs far less than a walk of Embree's tree. Longer rays walk the tree.
class PieceGrid {
public:
    // From the pieces of the parts.
    void Build(std::vector<TrianglePiece> added) {
        *this = {};
        // Kept even where the grid is not built, for the walk across all of them.
        pieces = std::move(added);
        btScalar minX = BT_LARGE_FLOAT, minZ = BT_LARGE_FLOAT, maxX = -BT_LARGE_FLOAT, maxZ = -BT_LARGE_FLOAT;
        for (const TrianglePiece& piece : pieces) {
            minX = std::min(minX, piece.lowest[0]);
            minZ = std::min(minZ, piece.lowest[2]);
            maxX = std::max(maxX, piece.highest[0]);
            maxZ = std::max(maxZ, piece.highest[2]);
        }
        // Without pieces, or with more than a list can find by their place, rays walk Embree's tree.
        if (!(minX <= maxX && minZ <= maxZ) ||
            pieces.size() > std::numeric_limits<std::uint32_t>::max() / sizeof(TrianglePiece)) {
            return;
        }
        originX = minX;
        originZ = minZ;
        const btScalar size =
            std::max(CellSize, std::sqrt((maxX - minX) * (maxZ - minZ) / btScalar(MaxCells)) * btScalar(1.01));
        inverseSize = 1 / size;
        const btScalar across = (maxX - minX) * inverseSize + 1;
        const btScalar along = (maxZ - minZ) * inverseSize + 1;
        if (!(across * along < btScalar(2 * MaxCells))) {
            return;
        }
        columns = static_cast<int>(across);
        rows = static_cast<int>(along);
        // Each cell's pieces counted up to where its list ends, then listed from there back, lowest piece first, so
        // that a cell lists its pieces highest first and its end comes down to its start.
        const std::size_t cells = std::size_t(columns) * std::size_t(rows);
        starts.assign(cells + 1, 0);
        for (const TrianglePiece& piece : pieces) {
            EachCell(piece, [this](std::size_t cell) { ++starts[cell]; });
        }
        for (std::size_t cell = 1; cell < cells; ++cell) {
            starts[cell] += starts[cell - 1];
        }
        starts[cells] = starts[cells - 1];
        listed = std::make_unique_for_overwrite<std::uint32_t[]>(starts[cells]);
        const std::vector<std::uint64_t> order = HighestFirst(pieces);
        for (auto key = order.rbegin(); key != order.rend(); ++key) {
            const auto id = static_cast<std::uint32_t>(*key);
            const auto offset = static_cast<std::uint32_t>(id * sizeof(TrianglePiece));
            EachCell(pieces[id], [this, offset](std::size_t cell) { listed[--starts[cell]] = offset; });
        }
    }

    // Puts every piece whose bounds the ray passes to the test, unless the ray crosses more cells than is worth it:
    // then nothing is done and false is the answer.
    bool Cast(CastContext& context, const std::vector<std::unique_ptr<Part>>& parts) const {
        if (columns == 0) {
            return false;
        }
        // A ray straight up or down stays in one cell, over one point of the ground.
        if (context.direction.x() == 0 && context.direction.z() == 0) {
            const float x = context.from.x();
            const float z = context.from.z();
            const int column = Column(x);
            const int row = Row(z);
            Walk(context, parts, {column, column, row, row}, [x, z, &parts](const TrianglePiece& piece, float) {
                return !parts[piece.Part()]->footprints[std::size_t(piece.Triangle())].Excludes(x, z);
            });
            return true;
        }
        const int column0 = Column(std::min(context.from.x(), context.to.x()));
        const int column1 = Column(std::max(context.from.x(), context.to.x()));
        const int row0 = Row(std::min(context.from.z(), context.to.z()));
        const int row1 = Row(std::max(context.from.z(), context.to.z()));
        if ((column1 - column0 + 1) * (row1 - row0 + 1) > MaxRayCells) {
            return false;
        }
        const std::array<int, 4> cells{column0, column1, row0, row1};
        if (SegmentSlabs::Straight(context.direction)) {
            Walk(context, parts, cells, [](const TrianglePiece&, float) { return true; });
        } else {
            const SegmentSlabs slabs(context.from, context.direction);
            Walk(context, parts, cells,
                 [&slabs](const TrianglePiece& piece, float reach) { return slabs.Meets(piece, reach); });
        }
        return true;
    }

    // Puts every piece whose bounds the ray's bounds overlap to the test: for a long ray when Embree's tree cannot be
    // had.
    void CastAcross(CastContext& context, const std::vector<std::unique_ptr<Part>>& parts) const {
        RayBounds bounds(context);
        for (const TrianglePiece& piece : pieces) {
            if (bounds.Overlap(piece)) {
                TestTriangle(context, *parts[piece.Part()], piece.Triangle());
                bounds = RayBounds(context);
            }
        }
    }

private:
    // The bounds of the ray's stretch still wanted, as lanes against which a piece's bounds are tested in two
    // comparisons: they miss where either begins beyond the other's end.
    struct RayBounds {
        float reach = 0;
        Lanes lowest{};
        Lanes highest{};

        explicit RayBounds(const CastContext& context) : reach(context.reach) {
            btVector3 low = context.from;
            btVector3 high = context.from;
            low.setMin(context.reachEnd);
            high.setMax(context.reachEnd);
            constexpr float Infinity = std::numeric_limits<float>::infinity();
            lowest = Lanes{low.x(), low.y(), low.z(), -Infinity};
            highest = Lanes{high.x(), high.y(), high.z(), Infinity};
        }

        bool Overlap(const TrianglePiece& piece) const {
            return !AnyLane((piece.lowest > highest) | (lowest > piece.highest));
        }
    };

    // The segment from + direction·t, t in [0, reach], against boxes by the slab test, the axes it moves least along
    // first, for a ray that moves along more than one axis: a ray along one only (straight down, a wheel's) meets a
    // box where its bounds do. Along an axis it hardly moves on, a huge finite step stands in for an infinite one, so
    // that no product is 0·∞: that shifts the answer by far less than the margin the boxes were widened by.
    class SegmentSlabs {
    public:
        SegmentSlabs(const btVector3& from, const btVector3& direction) {
            std::array<std::size_t, 3> axes{0, 1, 2};
            const auto step = [&direction](std::size_t axis) { return std::abs(direction[int(axis)]); };
            // Three in order by swaps: no call into the sort for every ray.
            const auto order = [&](std::size_t a, std::size_t b) {
                if (step(axes[b]) < step(axes[a])) {
                    std::swap(axes[a], axes[b]);
                }
            };
            order(0, 1);
            order(1, 2);
            order(0, 1);
            for (std::size_t i = 0; i < 3; ++i) {
                const std::size_t axis = axes[i];
                Slab& slab = slabs[i];
                slab.axis = int(axis);
                slab.origin = from[int(axis)];
                slab.inverse = step(axis) > TinyStep ? 1 / direction[int(axis)] : HugeInverse;
                slab.backwards = slab.inverse < 0;
            }
        }

        // Moving along one axis only.
        static bool Straight(const btVector3& direction) {
            return int(direction.x() == 0) + int(direction.y() == 0) + int(direction.z() == 0) >= 2;
        }

        bool Meets(const TrianglePiece& piece, float reach) const {
            float enter = 0;
            float leave = reach;
            return Narrow(slabs[0], piece, enter, leave) && Narrow(slabs[1], piece, enter, leave) &&
                   Narrow(slabs[2], piece, enter, leave);
        }

    private:
        struct Slab {
            float origin = 0;
            float inverse = 0;
            int axis = 0;
            bool backwards = false;
        };

        // Narrows the stretch of the segment inside the box by one axis; false once nothing is left.
        static bool Narrow(const Slab& slab, const TrianglePiece& piece, float& enter, float& leave) {
            const float near = slab.backwards ? piece.highest[slab.axis] : piece.lowest[slab.axis];
            const float far = slab.backwards ? piece.lowest[slab.axis] : piece.highest[slab.axis];
            enter = std::max(enter, (near - slab.origin) * slab.inverse);
            leave = std::min(leave, (far - slab.origin) * slab.inverse);
            return enter <= leave;
        }

        static constexpr float TinyStep = 1e-20f;
        static constexpr float HugeInverse = 1e30f;
        std::array<Slab, 3> slabs{};
    };

    // Cells of a metre, at most MaxCells of them, so that a wheel's ray straight down meets the few pieces under it; a
    // ray crossing more than MaxRayCells walks Embree's tree instead.
    static constexpr btScalar CellSize = btScalar(1);
    static constexpr int MaxCells = 1 << 20;
    static constexpr int MaxRayCells = 9;

    int Column(btScalar x) const { return CellAt((x - originX) * inverseSize, columns); }
    int Row(btScalar z) const { return CellAt((z - originZ) * inverseSize, rows); }
    // The same rounding for a piece's bounds and a ray, so that the cells of both overlap where they do.
    static int CellAt(btScalar at, int count) {
        return at < 1 ? 0 : at >= btScalar(count) ? count - 1 : static_cast<int>(at);
    }

    // Puts each piece listed in the cells (first and last column, first and last row) whose bounds the ray's bounds
    // overlap and that meets(piece, reach) lets through to the test.
    template <typename Meets>
    void Walk(CastContext& context, const std::vector<std::unique_ptr<Part>>& parts, const std::array<int, 4>& cells,
              const Meets& meets) const {
        RayBounds bounds(context);
        for (int row = cells[2]; row <= cells[3]; ++row) {
            const std::size_t first = std::size_t(row) * std::size_t(columns);
            for (std::size_t cell = first + std::size_t(cells[0]); cell <= first + std::size_t(cells[1]); ++cell) {
                const std::uint32_t* const last = listed.get() + starts[cell + 1];
                for (const std::uint32_t* offset = listed.get() + starts[cell]; offset != last; ++offset) {
                    const TrianglePiece& piece = At(*offset);
                    // The pieces after one wholly below the ray are lower still.
                    if (piece.highest[1] < bounds.lowest[1]) {
                        break;
                    }
                    if (bounds.Overlap(piece) && meets(piece, context.reach)) {
                        TestTriangle(context, *parts[piece.Part()], piece.Triangle());
                        if (bounds.reach != context.reach) {
                            bounds = RayBounds(context);
                        }
                    }
                }
            }
        }
    }

    // The pieces by their tops, highest first (equal tops in the pieces' order), each as its top's order above its
    // index: a ray down onto the road meets the road's pieces before those below it, and once its hit has cut it short,
    // stops at the first piece below its end. A top that is not a number comes first, where it stops no ray.
    static std::vector<std::uint64_t> HighestFirst(const std::vector<TrianglePiece>& pieces) {
        std::vector<std::uint64_t> order(pieces.size());
        for (std::size_t id = 0; id < pieces.size(); ++id) {
            const float top = pieces[id].highest[1];
            const auto bits =
                std::bit_cast<std::uint32_t>(std::isnan(top) ? std::numeric_limits<float>::infinity() : top);
            // The bits ordered as the numbers are, then turned about, so that the highest top has the smallest key.
            const std::uint32_t rising = (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
            order[id] = std::uint64_t(~rising) << 32 | id;
        }
        std::sort(order.begin(), order.end());
        return order;
    }

    const TrianglePiece& At(std::uint32_t offset) const {
        return *reinterpret_cast<const TrianglePiece*>(reinterpret_cast<const char*>(pieces.data()) + offset);
    }

    // Calls visit(cell) for each cell the piece's bounds cover.
    template <typename Visit> void EachCell(const TrianglePiece& piece, const Visit& visit) const {
        const int firstColumn = Column(piece.lowest[0]);
        const int lastColumn = Column(piece.highest[0]);
        const int lastRow = Row(piece.highest[2]);
        for (int row = Row(piece.lowest[2]); row <= lastRow; ++row) {
            for (int column = firstColumn; column <= lastColumn; ++column) {
                visit(std::size_t(row) * std::size_t(columns) + std::size_t(column));
            }
        }
    }

    btScalar originX = 0;
    btScalar originZ = 0;
    btScalar inverseSize = 0;
    int columns = 0;
    int rows = 0;
    // Every piece once, and each cell's pieces, listed[starts[cell]] to listed[starts[cell + 1]], by where they lie
    // in pieces, in bytes, which a load takes as it is: a piece's bounds cover a dozen cells or so, where a place
    // takes an eighth of their room.
    std::vector<TrianglePiece> pieces;
    std::vector<std::uint32_t> starts;
    std::unique_ptr<std::uint32_t[]> listed;
};

// Of the meshes' hits, the one Bullet's world ray test keeps when only the nearest is wanted: of meshes hit at exactly
// the same distance (a road laid over another), the first it tries.
void KeepNearest(std::vector<MeshHit>& hits, const CastContext& context, btCollisionWorld& world,
                 std::vector<const btCollisionObject*>& tied) {
    std::erase_if(hits, [&](const MeshHit& hit) { return hit.fraction != context.nearest; });
    if (hits.size() < 2) {
        return;
    }
    tied.clear();
    for (const MeshHit& hit : hits) {
        tied.push_back(hit.part->object);
    }
    if (const btCollisionObject* first = bullet::FirstOnRay(world, context.from, context.to, tied)) {
        std::erase_if(hits, [first](const MeshHit& hit) { return hit.part->object != first; });
    }
    hits.resize(1);
}

// The ray through Embree's tree, whose leaves put their triangles to Bullet's test.
void WalkTree(RTCScene tree, CastContext& context) {
    rtcInitIntersectContext(&context.embree);
    RTCRayHit query{};
    query.ray.org_x = context.from.x();
    query.ray.org_y = context.from.y();
    query.ray.org_z = context.from.z();
    query.ray.dir_x = context.direction.x();
    query.ray.dir_y = context.direction.y();
    query.ray.dir_z = context.direction.z();
    query.ray.tnear = 0.0f;
    query.ray.tfar = context.reach;
    query.ray.mask = ~0u;
    query.hit.geomID = RTC_INVALID_GEOMETRY_ID;
    rtcIntersect1(tree, &context.embree, &query);
}

// One part of a mesh as an Embree geometry of its triangles, tested by Bullet's triangle test.
RTCGeometry PartGeometry(RTCDevice device, Part& part) {
    RTCGeometry geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_USER);
    rtcSetGeometryUserPrimitiveCount(geometry, static_cast<unsigned>(part.triangles.size()));
    rtcSetGeometryUserData(geometry, &part);
    rtcSetGeometryBoundsFunction(geometry, BoundsOfTriangle, nullptr);
    rtcSetGeometryIntersectFunction(geometry, TriangleIntersect);
    rtcCommitGeometry(geometry);
    return geometry;
}

} // namespace

struct StaticMeshScene::Device {
    // By geometry id.
    std::vector<std::unique_ptr<Part>> parts;
    PieceGrid grid;
    // The meshes' nearest hits of the ray being cast, and those tied for the nearest.
    std::vector<MeshHit> hits;
    std::vector<const btCollisionObject*> tied;

    ~Device() {
        ReleaseTree();
        if (device) {
            rtcReleaseDevice(device);
        }
    }

    // Embree's tree over the parts, built at the first ray longer than the grid takes: short rays (every wheel's)
    // never need it, and a race may cast no long ray at all. Only a few long rays walk it, so a quick build serves.
    // Embree's device, which takes a while to start, is made then too; none when it cannot be.
    RTCScene Tree() {
        if (!scene && Embree()) {
            scene = rtcNewScene(device);
            rtcSetSceneBuildQuality(scene, RTC_BUILD_QUALITY_LOW);
            for (std::size_t id = 0; id < parts.size(); ++id) {
                RTCGeometry geometry = PartGeometry(device, *parts[id]);
                rtcAttachGeometryByID(scene, geometry, static_cast<unsigned>(id));
                rtcReleaseGeometry(geometry);
            }
            rtcCommitScene(scene);
        }
        return scene;
    }

    void ReleaseTree() {
        if (scene) {
            rtcReleaseScene(scene);
            scene = nullptr;
        }
    }

private:
    bool Embree() {
        if (!deviceTried) {
            deviceTried = true;
            device = rtcNewDevice(DeviceConfig);
            if (!device) {
                Log::Error("Physics: no ray-tracing device ({}); long rays against static meshes walk every cell of "
                           "the grid they cross",
                           static_cast<int>(rtcGetDeviceError(nullptr)));
            }
        }
        return device != nullptr;
    }

    RTCDevice device = nullptr;
    bool deviceTried = false;
    RTCScene scene = nullptr;
};

StaticMeshScene::StaticMeshScene(btCollisionWorld& world) : world(world) {}
StaticMeshScene::~StaticMeshScene() = default;

bool StaticMeshScene::Holds(const Collider& collider, const btCollisionObject& object) {
    const btCollisionShape* shape = object.getCollisionShape();
    if (collider.IsTrigger() || collider.AttachedRigidBody() || !shape ||
        shape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) {
        return false;
    }
    const btStridingMeshInterface& data = *static_cast<const btBvhTriangleMeshShape*>(shape)->getMeshInterface();
    for (int part = 0; part < data.getNumSubParts(); ++part) {
        if (!MeshData(data, part).Readable()) {
            return false;
        }
    }
    if (!device) {
        device = std::make_unique<Device>();
    }
    return true;
}

void StaticMeshScene::Add(Collider& collider, const btCollisionObject& object) {
    meshes.push_back({&collider, &object});
    dirty = true;
    layersKnown = false;
}

void StaticMeshScene::Remove(const Collider& collider) {
    if (std::erase_if(meshes, [&](const Mesh& mesh) { return mesh.collider == &collider; }) > 0) {
        dirty = true;
        layersKnown = false;
    }
}

std::uint32_t StaticMeshScene::Layers() {
    if (!layersKnown || layersAtChange != SceneObject::LayerChanges()) {
        layers = 0;
        for (const Mesh& mesh : meshes) {
            layers |= LayerCollisionMatrix::Bits(mesh.collider->GetSceneObject().Layer());
        }
        layersKnown = true;
        layersAtChange = SceneObject::LayerChanges();
    }
    return layers;
}

void StaticMeshScene::Prepare() {
    if (dirty) {
        Rebuild();
    }
}

void StaticMeshScene::Rebuild() {
    dirty = false;
    device->ReleaseTree();
    device->parts.clear();
    std::vector<TrianglePiece> pieces;
    btVector3 lowest(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 highest(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    for (const Mesh& mesh : meshes) {
        const auto& shape = *static_cast<const btBvhTriangleMeshShape*>(mesh.object->getCollisionShape());
        const btStridingMeshInterface& data = *shape.getMeshInterface();
        std::vector<Part*> parts;
        for (int index = 0; index < data.getNumSubParts(); ++index) {
            auto part = std::make_unique<Part>();
            part->collider = mesh.collider;
            part->object = mesh.object;
            part->index = index;
            part->toWorld = mesh.object->getWorldTransform();
            part->toLocal = part->toWorld.inverse();
            const btVector3& shift = part->toLocal.getOrigin();
            part->atOrigin = part->toLocal.getBasis() == btMatrix3x3::getIdentity() && shift.x() == 0 &&
                             shift.y() == 0 && shift.z() == 0;
            ReadPart(data, *part);
            const auto partId = static_cast<std::uint32_t>(device->parts.size());
            part->bounds.reserve(part->triangles.size());
            part->footprints.reserve(part->triangles.size());
            for (std::size_t triangle = 0; triangle < part->triangles.size(); ++triangle) {
                const std::array<btVector3, 3> corners = WorldCorners(*part, triangle);
                for (const btVector3& corner : corners) {
                    lowest.setMin(corner);
                    highest.setMax(corner);
                }
                const btScalar margin = Margin(corners);
                part->bounds.push_back(TriangleBounds(corners, margin));
                part->footprints.push_back(FootprintOf(corners, margin));
                AddPieces(corners, {partId, static_cast<int>(triangle)}, margin, pieces);
            }
            if (!part->triangles.empty()) {
                parts.push_back(part.get());
                device->parts.push_back(std::move(part));
            }
        }
        ReadTreeOrder(shape, parts);
    }
    device->grid.Build(std::move(pieces));
    const btScalar halfSize = (highest - lowest).length() * btScalar(0.5) * HalfSizeShare;
    halfSizeFloor = lowest.x() <= highest.x() && std::isfinite(halfSize) ? halfSize : 0.0f;
}

void StaticMeshScene::Cast(const btVector3& from, const btVector3& direction, float length, RayCallback& callback) {
    // Most rays want other layers (a sensor looking for cars) or none of these meshes at all.
    if (!MayHit(callback.Filter().layerMask)) {
        return;
    }
    Prepare();
    device->hits.clear();
    CastContext context;
    context.callback = &callback;
    context.hits = &device->hits;
    context.from = from;
    context.direction = direction;
    context.to = from + direction * length;
    context.finite = Finite(from, context.to);
    context.length = length;
    context.nearest = callback.m_closestHitFraction;
    context.gate = JustAbove(context.nearest);
    context.reach = length * callback.m_closestHitFraction;
    context.reachEnd = from + direction * context.reach;
    if (!device->grid.Cast(context, device->parts)) {
        if (const RTCScene tree = device->Tree()) {
            WalkTree(tree, context);
        } else {
            device->grid.CastAcross(context, device->parts);
        }
    }
    if (callback.NearestOnly()) {
        KeepNearest(device->hits, context, world, device->tied);
    }
    // Each mesh's nearest hit goes to the callback as Bullet's world ray test hands it over; its collider was asked
    // whether the ray wants it before its triangles were tested.
    for (const MeshHit& hit : device->hits) {
        callback.Offer({hit.part->collider, hit.fraction, hit.part->toWorld.getBasis() * hit.normal, hit.triangle});
    }
}

} // namespace engine
