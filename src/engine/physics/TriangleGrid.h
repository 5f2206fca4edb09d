#pragma once

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// The walks of a static triangle mesh's tree (physics sources only).
namespace engine::bullet {

// Bullet's walks of a static mesh's quantized tree, triangle for triangle, answered from a grid of cells over the mesh.
// Bullet's walk takes the nodes in the order they are stored and hands over each leaf whose box passes its test; a
// node's box holds its children's, and a larger box passes whatever a smaller one passes, so a leaf's own test
// decides. Each cell of the grid lists, in the tree's order, the leaves whose boxes reach into the cell or into a reach
// beyond it, so that the leaves a box no larger than the reach may overlap are all in the list of the cell where the
// box begins. A walk tests those leaves with Bullet's tests on the same quantized boxes, and hands over those that
// pass, each triangle's corners worked out as Bullet works them out.
class TriangleGrid {
public:
    // Built from the mesh's tree as it stands; answers nothing when the tree is not quantized or a node's box does not
    // hold its children's.
    explicit TriangleGrid(btBvhTriangleMeshShape& mesh);

    // A convex shape that Bullet's contact test puts to the triangles, in the mesh's space: the segment and the radius
    // around it that hold the shape, how far from a triangle's plane the test still goes on, the size of the walk's
    // box, and the rounding of coordinates as far out as the shape and the mesh lie in the world.
    struct NearConvex {
        btVector3 a;
        btVector3 b;
        btScalar radius = 0;
        btScalar reach = 0;
        btScalar size = 0;
        // Of any coordinate worked out this far out, and of a corner of the mesh turned into the world (none when the
        // mesh stands at the world's origin unturned).
        btScalar coordinateError = 0;
        btScalar cornerError = 0;

        void SetRounding(btScalar largestCoordinate, bool meshAtOrigin);
    };

    // A shape swept through the mesh's space: the corners of the parallelogram its segment sweeps out, and how far
    // around that the shape, the triangles' margin and the tolerance reach.
    struct NearSweep {
        std::array<btVector3, 4> corners;
        btScalar reach = 0;

        // Whether the triangle's extent along the axis stays clear of the swept shape's.
        bool Clear(const btVector3& axis, const btVector3* triangle) const;
        // Whether the swept shape may come within reach of the triangle: not when the triangle's plane or one of its
        // edges' outward planes separates them.
        bool MayTouch(const btVector3* triangle) const;
    };

    // Beyond this many leaves in a cell, Bullet's walk of its tree is the quicker.
    static constexpr std::uint32_t MaxCellLeaves = 48;

    // The leaves a walk found, in the tree's order.
    class Found {
    public:
        void Add(std::uint32_t leaf) { leaves[count++] = leaf; }
        const std::uint32_t* begin() const { return leaves.data(); }
        const std::uint32_t* end() const { return leaves.data() + count; }
        std::uint32_t Size() const { return count; }

    private:
        std::array<std::uint32_t, MaxCellLeaves> leaves;
        std::uint32_t count = 0;
    };

    // The leaves whose boxes overlap the box, as btBvhTriangleMeshShape::processAllTriangles hands them over; false
    // when the grid does not answer: a box larger than the reach or one beginning in a crowded cell.
    bool Overlapping(const btVector3& aabbMin, const btVector3& aabbMax, Found& found) const;
    // Whether the box meets no leaf's box because it lies above the tops of all the leaves beneath it: as a car's body
    // rides above the road. False when the grid cannot tell.
    bool KnownClear(const btVector3& aabbMin, const btVector3& aabbMax) const;
    // Whether Bullet's contact test would find the convex shape clear of the planes of all the leaves' triangles.
    bool NoneMayTouch(const Found& found, const NearConvex& convex) const;
    // Hands over the leaves' triangles; with a convex shape, not those whose planes Bullet's contact test would find it
    // clear of.
    void HandOver(btTriangleCallback& callback, const Found& found, const NearConvex* convex = nullptr) const;

    // btBvhTriangleMeshShape::performConvexcast; whether the walk was answered, as with Overlapping. With a swept
    // shape, the triangles whose planes it stays clear of are not handed over.
    bool ProcessConvexcast(btTriangleCallback& callback, const btVector3& from, const btVector3& to,
                           const btVector3& boxMin, const btVector3& boxMax, const NearSweep* sweep = nullptr) const;

private:
    using Quantized = std::array<unsigned short, 3>;
    // A quantized box in eight lanes: its lowest corner, a spare lane, its highest corner and another, each step
    // offset by half the range so that the signed lanes compare as the steps do.
    using Lanes = std::int16_t __attribute__((vector_size(16)));

    // A query's box as its test against a leaf's lanes reads it: a leaf misses when a lane of its lowest corner lies
    // above the query's highest corner, or the query's lowest corner above a lane of the leaf's highest.
    struct QueryLanes {
        Lanes highest;
        Lanes lowest;
    };

    // A triangle's plane in the mesh's space, its longest edge, twice its area and the diagonal of its box.
    struct Plane {
        btVector3 normal;
        btScalar longest = 0;
        btScalar area = 0;
        btScalar size = 0;
    };

    struct Leaf {
        Quantized min;
        Quantized max;
        int part = 0;
        int triangle = 0;
    };

    // The ray of a box cast as Bullet's walk tests it against a leaf's box.
    struct CastRay {
        btVector3 from;
        btVector3 inverseDirection;
        std::array<unsigned, 3> signs{};
        btScalar length = 0;
        btVector3 boxMin;
        btVector3 boxMax;
    };

    static Plane PlaneOf(const std::array<btVector3, 3>& corners);
    static Lanes BoxLanes(const Quantized& min, const Quantized& max);
    static QueryLanes QueryOf(const Quantized& min, const Quantized& max);
    bool Overlap(std::uint32_t leaf, const QueryLanes& query) const;
    bool RayPasses(std::uint32_t leaf, const CastRay& ray) const;
    bool ReadLeaves(btBvhTriangleMeshShape& mesh);
    bool ReadTriangles(btBvhTriangleMeshShape& mesh);
    void FillCells();
    // Calls found(leaf) for each leaf whose quantized box overlaps min-max and which passes(leaf), in the tree's order;
    // false when the box is not one for the grid.
    template <typename Passes, typename Take>
    bool Visit(const Quantized& min, const Quantized& max, Passes passes, Take found) const;
    void HandOver(btTriangleCallback& callback, std::uint32_t leaf) const;
    bool MayTouch(std::uint32_t leaf, const NearConvex& convex) const;
    void Quantize(const btVector3& aabbMin, const btVector3& aabbMax, Quantized& min, Quantized& max) const;
    void FillTops();
    // Whether the box lies above the tops of the leaves beneath it, over up to RowCells cells along each of the grid's
    // axes.
    bool ClearAbove(const Quantized& min, const Quantized& max) const;
    // The first and last cells of these widths along the grid's axes that the leaf's box reaches into, or a reach
    // beyond them.
    std::pair<std::array<int, 2>, std::array<int, 2>> CellsOf(const Leaf& leaf, const std::array<int, 2>& cellWidths,
                                                              const std::array<int, 2>& beyond) const;
    void WidenToFit(std::array<int, 2>& cellWidths, const std::array<int, 2>& beyond) const;

    const btQuantizedBvh* tree = nullptr;
    std::vector<Leaf> leaves;
    std::vector<Lanes> boxes;
    std::vector<std::array<btVector3, 3>> triangles;
    std::vector<Plane> planes;
    // Each leaf's box as Bullet's walk of a cast works it out from the quantized one.
    std::vector<std::array<btVector3, 2>> bounds;
    // The two axes the grid lies along, its cells' width and the reach beyond them along each, in quantized steps, and
    // how many cells there are along each.
    std::array<int, 2> axes{};
    std::array<int, 2> widths{};
    std::array<int, 2> reaches{};
    std::array<int, 2> cellCounts{};
    // The leaves of cell c are cellLeaves[cellStarts[c]] to cellLeaves[cellStarts[c + 1]], in the tree's order.
    std::vector<std::uint32_t> cellStarts;
    std::unique_ptr<std::uint32_t[]> cellLeaves;
    // The third axis, across the grid; and over finer cells along the grid's axes, the highest top along it of the
    // leaves whose boxes reach into each cell, in quantized steps: tops[b * topCounts[0] + a].
    int up = 0;
    std::array<int, 2> topWidths{};
    std::array<int, 2> topCounts{};
    std::vector<std::uint16_t> tops;
    // The tops of a row of cells, read and written in one go.
    static constexpr int RowCells = 8;
    using Row = std::uint16_t __attribute__((vector_size(2 * RowCells)));
};

} // namespace engine::bullet
