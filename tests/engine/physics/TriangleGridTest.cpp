#include "engine/physics/TriangleGrid.h"
#include "engine/physics/TriangleMeshShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace physics_test {
namespace {

using engine::bullet::TriangleGrid;

// One triangle a walk handed over, as it handed it.
struct Handed {
    int part = 0;
    int triangle = 0;
    std::array<btVector3, 3> corners;

    bool operator==(const Handed& other) const {
        return part == other.part && triangle == other.triangle &&
               std::memcmp(corners.data(), other.corners.data(), sizeof corners) == 0;
    }
};

class Recorder : public btTriangleCallback {
public:
    void processTriangle(btVector3* triangle, int partId, int triangleIndex) override {
        handed.push_back({partId, triangleIndex, {triangle[0], triangle[1], triangle[2]}});
    }

    std::vector<Handed> handed;
};

// The grid's walk over the box, unkeyed, as a mesh shape makes it; whether the grid answered.
bool Walk(const TriangleGrid& grid, btTriangleCallback& callback, const btVector3& min, const btVector3& max,
          const TriangleGrid::NearConvex* convex = nullptr) {
    TriangleGrid::Found found;
    if (!grid.Overlapping(min, max, found)) {
        return false;
    }
    grid.HandOver(callback, found, convex);
    return true;
}

// The vertices and indices of one part of a mesh.
struct Part {
    std::vector<float> coords;
    std::vector<int> indices;
    std::vector<unsigned short> shortIndices;

    void Add(const btVector3& a, const btVector3& b, const btVector3& c) {
        for (const btVector3& v : {a, b, c}) {
            indices.push_back(static_cast<int>(coords.size() / 3));
            coords.insert(coords.end(), {v.x(), v.y(), v.z()});
        }
    }
};

// A bumpy field of cells, two triangles each, each cell with corners of its own so that neighbours meet along seams.
Part Field(int cells, float scale, const btVector3& offset) {
    Part part;
    const auto corner = [&](int x, int z) {
        return offset + btVector3(float(x) * scale, 0.4f * std::sin(float(x) * 1.3f) * std::cos(float(z) * 0.7f),
                                  float(z) * scale);
    };
    for (int z = 0; z < cells; ++z) {
        for (int x = 0; x < cells; ++x) {
            part.Add(corner(x, z), corner(x, z + 1), corner(x + 1, z + 1));
            part.Add(corner(x, z), corner(x + 1, z + 1), corner(x + 1, z));
        }
    }
    return part;
}

// A road of long thin triangles round a bend, 40 m between its cross-sections and 12 m wide.
Part Road() {
    Part part;
    const auto edge = [](int i, float side) {
        const float angle = 0.2f * float(i);
        const btVector3 centre(200.0f * std::sin(angle), 0.1f * float(i % 3), 200.0f * (1.0f - std::cos(angle)));
        return centre + btVector3(-std::sin(angle), 0, std::cos(angle)) * side;
    };
    for (int i = 0; i < 24; ++i) {
        part.Add(edge(i, -6), edge(i, 6), edge(i + 1, 6));
        part.Add(edge(i, -6), edge(i + 1, 6), edge(i + 1, -6));
    }
    return part;
}

// A standing wall of cells, its indices kept as shorts.
Part Wall(const btVector3& offset) {
    Part part = Field(6, 1.5f, btVector3(0, 0, 0));
    for (std::size_t i = 0; i < part.coords.size(); i += 3) {
        const float y = part.coords[i + 1];
        part.coords[i + 1] = part.coords[i + 2] + offset.y();
        part.coords[i + 2] = y + offset.z();
        part.coords[i] += offset.x();
    }
    part.shortIndices.assign(part.indices.begin(), part.indices.end());
    return part;
}

// A mesh of one or more parts, as Bullet builds its tree over them.
struct Mesh {
    std::vector<Part> parts;
    btTriangleIndexVertexArray array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;

    explicit Mesh(std::vector<Part> meshParts) : parts(std::move(meshParts)) {
        for (Part& part : parts) {
            btIndexedMesh mesh;
            mesh.m_numTriangles = static_cast<int>(part.indices.size() / 3);
            mesh.m_numVertices = static_cast<int>(part.coords.size() / 3);
            mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(part.coords.data());
            mesh.m_vertexStride = 3 * sizeof(float);
            mesh.m_vertexType = PHY_FLOAT;
            if (part.shortIndices.empty()) {
                mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(part.indices.data());
                mesh.m_triangleIndexStride = 3 * sizeof(int);
                array.addIndexedMesh(mesh, PHY_INTEGER);
            } else {
                mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(part.shortIndices.data());
                mesh.m_triangleIndexStride = 3 * sizeof(unsigned short);
                array.addIndexedMesh(mesh, PHY_SHORT);
            }
        }
        shape = std::make_unique<btBvhTriangleMeshShape>(&array, true);
    }
};

struct Layout {
    std::string name;
    std::vector<Part> parts;
};

std::vector<Layout> Layouts() {
    std::vector<Layout> layouts;
    layouts.push_back({"one triangle", {}});
    layouts.back().parts.emplace_back().Add({0, 0, 0}, {0, 0, 3}, {2, 0.5f, 0});
    layouts.push_back({"a field of seams", {Field(12, 1.0f, {-3, 0, -2})}});
    layouts.push_back({"a large field", {Field(60, 2.5f, {-70, -1, -70})}});
    layouts.push_back({"a road of long thin triangles", {Road()}});
    layouts.push_back({"several parts", {Field(10, 2.0f, {0, 0, 0}), Wall({2, 0, 8}), Road()}});
    return layouts;
}

// Boxes around the mesh and in it: random ones of every size, ones whose sides lie exactly on the tree's quantization
// steps at the leaves' own sides, turned inside out, and ones far outside.
std::vector<std::pair<btVector3, btVector3>> Boxes(btBvhTriangleMeshShape& shape, std::mt19937& random) {
    btVector3 low;
    btVector3 high;
    shape.getAabb(btTransform::getIdentity(), low, high);
    const btVector3 span = high - low;
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<std::pair<btVector3, btVector3>> boxes;
    for (int i = 0; i < 600; ++i) {
        const btVector3 centre = low - span * 0.1f + btVector3(unit(random), unit(random), unit(random)) * span * 1.2f;
        const float size = std::pow(10.0f, 3.0f * unit(random) - 2.0f);
        const btVector3 half = btVector3(unit(random), unit(random), unit(random)) * size;
        boxes.emplace_back(centre - half, centre + half);
    }
    btOptimizedBvh& tree = *shape.getOptimizedBvh();
    const auto& nodes = tree.getQuantizedNodeArray();
    const int used = nodes[0].isLeafNode() ? 1 : nodes[0].getEscapeIndex();
    for (int i = 0; i < used; i += 3) {
        const btVector3 nodeMin = tree.unQuantize(nodes[i].m_quantizedAabbMin);
        const btVector3 nodeMax = tree.unQuantize(nodes[i].m_quantizedAabbMax);
        // Touching the node's sides from outside and from inside.
        boxes.emplace_back(nodeMax, nodeMax + btVector3(1, 1, 1));
        boxes.emplace_back(nodeMin - btVector3(1, 1, 1), nodeMin);
        boxes.emplace_back(nodeMin, nodeMin);
        boxes.emplace_back(nodeMax, nodeMax);
        boxes.emplace_back(nodeMin + (nodeMax - nodeMin) * 0.5f, nodeMax);
    }
    boxes.emplace_back(low + span * 0.6f, low + span * 0.4f);
    boxes.emplace_back(low - span, high + span);
    boxes.emplace_back(high + span, high + span * 2.0f);
    return boxes;
}

// Every box walk the grid answers hands over what Bullet's walk hands over: the same triangles, in the same order, with
// the same corners, to the bit.
TEST(TriangleGridTest, BoxWalksHandOverWhatBulletsWalkHandsOver) {
    std::mt19937 random(11);
    for (Layout& layout : Layouts()) {
        Mesh mesh(std::move(layout.parts));
        const TriangleGrid grid(*mesh.shape);
        std::size_t handed = 0;
        for (const auto& [min, max] : Boxes(*mesh.shape, random)) {
            Recorder actual;
            if (!Walk(grid, actual, min, max)) {
                continue;
            }
            Recorder expected;
            mesh.shape->processAllTriangles(&expected, min, max);
            ASSERT_TRUE(actual.handed == expected.handed)
                << layout.name << ": " << actual.handed.size() << " triangles against Bullet's "
                << expected.handed.size() << " for the box (" << min.x() << ", " << min.y() << ", " << min.z()
                << ") - (" << max.x() << ", " << max.y() << ", " << max.z() << ")";
            handed += expected.handed.size();
        }
        EXPECT_GT(handed, 100u) << layout.name << ": the grid's walks met the mesh";
    }
}

// Every cast the grid answers hands over what Bullet's walk of a cast hands over: casts of small and large boxes, short
// and long, along the axes (where the ray's inverse direction is Bullet's large number), not moving at all, and along
// the seams.
TEST(TriangleGridTest, CastWalksHandOverWhatBulletsWalkHandsOver) {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (Layout& layout : Layouts()) {
        Mesh mesh(std::move(layout.parts));
        const TriangleGrid grid(*mesh.shape);
        std::size_t handed = 0;
        const auto boxes = Boxes(*mesh.shape, random);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const btVector3 from = (boxes[i].first + boxes[i].second) * 0.5f;
            btVector3 along(unit(random) - 0.5f, 0.3f * (unit(random) - 0.5f), unit(random) - 0.5f);
            along *= std::pow(10.0f, 2.5f * unit(random) - 1.0f);
            if (i % 7 == 1) {
                along.setValue(along.x(), 0, 0);
            } else if (i % 7 == 2) {
                along.setValue(0, 0, along.z());
            } else if (i % 7 == 3) {
                along.setValue(0, 0, 0);
            } else if (i % 7 == 4) {
                // Down a seam of the cells.
                along.setValue(0, 0, std::round(along.z()));
            }
            const float radius = std::pow(10.0f, 1.5f * unit(random) - 1.0f);
            const btVector3 boxMin(-radius, -0.5f * radius, -radius);
            const btVector3 boxMax(radius, 0.5f * radius, 1.5f * radius);
            Recorder actual;
            if (!grid.ProcessConvexcast(actual, from, from + along, boxMin, boxMax)) {
                continue;
            }
            Recorder expected;
            mesh.shape->performConvexcast(&expected, from, from + along, boxMin, boxMax);
            ASSERT_TRUE(actual.handed == expected.handed)
                << layout.name << ": " << actual.handed.size() << " triangles against Bullet's "
                << expected.handed.size() << " for cast " << i;
            handed += expected.handed.size();
        }
        EXPECT_GT(handed, 100u) << layout.name << ": the grid's casts met the mesh";
    }
}

// Where the grid tells that a box lies clear of the mesh, Bullet's walk hands over nothing: boxes of every size around
// and in the mesh, and boxes riding a centimetre to a metre above its triangles' corners, many of which it tells clear.
TEST(TriangleGridTest, BoxesToldClearMeetNoTriangle) {
    std::mt19937 random(23);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (Layout& layout : Layouts()) {
        Mesh mesh(std::move(layout.parts));
        const TriangleGrid grid(*mesh.shape);
        std::vector<std::pair<btVector3, btVector3>> boxes = Boxes(*mesh.shape, random);
        for (int box = 0; box < 600; ++box) {
            const Part& part = mesh.parts[std::size_t(box) % mesh.parts.size()];
            const std::size_t i =
                3 * (std::size_t(unit(random) * float(part.coords.size() / 3)) % (part.coords.size() / 3));
            const btVector3 half(0.2f + 2.0f * unit(random), 0.1f + 0.6f * unit(random), 0.2f + 2.0f * unit(random));
            const float lift = std::pow(10.0f, 2.0f * unit(random) - 2.0f);
            const btVector3 centre =
                btVector3(part.coords[i], part.coords[i + 1], part.coords[i + 2]) + btVector3(0, half.y() + lift, 0);
            boxes.emplace_back(centre - half, centre + half);
        }
        std::size_t clear = 0;
        for (const auto& [min, max] : boxes) {
            if (!grid.KnownClear(min, max)) {
                continue;
            }
            Recorder expected;
            mesh.shape->processAllTriangles(&expected, min, max);
            ASSERT_TRUE(expected.handed.empty())
                << layout.name << ": " << expected.handed.size() << " triangles for the box (" << min.x() << ", "
                << min.y() << ", " << min.z() << ") - (" << max.x() << ", " << max.y() << ", " << max.z() << ")";
            ++clear;
        }
        EXPECT_GT(clear, 100u) << layout.name << ": the grid told of boxes clear of the mesh";
    }
}

// A walk for Bullet's contact test of a capsule lying flat above a flat field spares the triangles whose planes the
// capsule is clear of by more than the test's reach, and hands over those of a capsule just clear of it.
TEST(TriangleGridTest, AContactWalkSparesTheTrianglesWhosePlanesTheShapeIsClearOf) {
    Part part = Field(8, 3.0f, {-12, 0, -12});
    for (std::size_t i = 1; i < part.coords.size(); i += 3) {
        part.coords[i] = 0.0f;
    }
    Mesh mesh({part});
    const TriangleGrid grid(*mesh.shape);
    const auto handed = [&](float clearance) {
        TriangleGrid::NearConvex capsule;
        capsule.radius = 0.4f;
        capsule.a = btVector3(-1.5f, capsule.radius + clearance, 0.2f);
        capsule.b = btVector3(1.5f, capsule.radius + clearance, 0.2f);
        capsule.reach = 0.02f;
        // The capsule's box, widened by far more than Bullet widens it, so that it reaches the field.
        const btVector3 min(-2.0f, -0.5f, -0.3f);
        const btVector3 max(2.0f, 1.0f, 0.7f);
        capsule.size = (max - min).length();
        capsule.SetRounding(2.0f, true);
        Recorder all;
        Recorder near;
        EXPECT_TRUE(Walk(grid, all, min, max));
        EXPECT_TRUE(Walk(grid, near, min, max, &capsule));
        return std::pair(near.handed.size(), all.handed.size());
    };
    const auto [clearNear, clearAll] = handed(0.05f);
    EXPECT_EQ(clearNear, 0u);
    EXPECT_GT(clearAll, 4u);
    const auto [closeNear, closeAll] = handed(0.015f);
    EXPECT_EQ(closeNear, closeAll);
}

// Every walk and cast of the shape over the boxes hands over what Bullet's shape hands over; how many triangles.
std::size_t ExpectShapeWalksAsBullets(engine::bullet::TriangleMeshShape& shape, std::mt19937& random) {
    std::size_t handed = 0;
    for (const auto& [min, max] : Boxes(shape, random)) {
        Recorder expected;
        shape.btBvhTriangleMeshShape::processAllTriangles(&expected, min, max);
        Recorder actual;
        shape.processAllTriangles(&actual, min, max);
        Recorder expectedCast;
        shape.performConvexcast(&expectedCast, min, max, btVector3(-1, -1, -1), btVector3(1, 1, 1));
        Recorder actualCast;
        engine::bullet::PerformConvexcast(shape, actualCast, min, max, btVector3(-1, -1, -1), btVector3(1, 1, 1));
        if (!(actual.handed == expected.handed) || !(actualCast.handed == expectedCast.handed)) {
            ADD_FAILURE() << "the box (" << min.x() << ", " << min.y() << ", " << min.z() << ") - (" << max.x() << ", "
                          << max.y() << ", " << max.z() << ")";
            return handed;
        }
        handed += expected.handed.size() + expectedCast.handed.size();
    }
    return handed;
}

// The shape the mesh colliders make walks as Bullet's shape walks, through its grid or Bullet's tree, also after its
// scaling changed and Bullet rebuilt its tree, whose leaves' boxes then turn inside out where the scaled triangles
// leave the old quantized range.
TEST(TriangleGridTest, TheMeshShapeWalksAsBulletsShapeWalks) {
    Part part = Field(20, 1.5f, {-10, 0, -10});
    engine::bullet::TriangleMeshShape shape(part.coords, part.indices);
    std::mt19937 random(3);
    for (const btVector3& scaling : {btVector3(1, 1, 1), btVector3(2, 0.5f, 1.5f)}) {
        shape.setLocalScaling(scaling);
        EXPECT_GT(ExpectShapeWalksAsBullets(shape, random), 100u) << "scaling " << scaling.x();
    }
}

// Many large triangles laid over one another would fill every fine cell: the grid's cells grow until their lists fit,
// and the shape still walks as Bullet's shape walks.
TEST(TriangleGridTest, AMeshOfLargeTrianglesOverOneAnotherWalksAsBulletsShapeWalks) {
    Part part;
    for (int i = 0; i < 1500; ++i) {
        const float lift = 0.01f * float(i);
        part.Add({-150, lift, -150}, {150, lift, -140 + 0.1f * float(i)}, {-140, lift, 150});
    }
    engine::bullet::TriangleMeshShape shape(part.coords, part.indices);
    std::mt19937 random(7);
    EXPECT_GT(ExpectShapeWalksAsBullets(shape, random), 1000u);
}

} // namespace
} // namespace physics_test
