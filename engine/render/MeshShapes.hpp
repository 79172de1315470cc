#pragma once
// Round primitives for Mesh::build, and a Wavefront OBJ reader for modelled meshes.

#include "engine/core/Math.hpp"

#include <string>
#include <vector>

namespace candy {

class Mesh;

// Each appends to the mesh, centred on the origin, sized by `size` (diameters along x and z,
// full height along y); uv wraps once around (u) and runs bottom to top (v). The default
// tessellation is light: a level holds dozens of round things, and a software rasteriser pays
// for every triangle twice (view and shadow map); per-vertex light keeps them looking round.
// Sector counts stay multiples of four so that the outline touches the full width.
void addSphere(Mesh& m, Vector3 size, int rings = 12, int sectors = 20);
void addCylinder(Mesh& m, Vector3 size, int sectors = 20);
// A cylinder with half-sphere ends; the height includes the ends.
void addCapsule(Mesh& m, Vector3 size, int rings = 5, int sectors = 20);

// A ring lying flat (a donut): outer diameters along x and z, the tube's thickness along y;
// u runs around the ring, v around the tube; ring counts stay multiples of four (flat top).
void addTorus(Mesh& m, Vector3 size, int rings = 12, int sectors = 24);

// A box with rounded edges and corners: `size` its full extent, `radius` the rounding (at most
// half the smallest side; 0 gives sharp edges), `segments` the steps of each rounded edge (a
// quarter circle). Each side is one smooth sheet running into its neighbours, uv 0..1 across it.
void addRoundedBox(Mesh& m, Vector3 size, float radius, int segments = 3);

// A solid of revolution: the profile's points (radius, height) spun about the y axis in
// `sectors` steps (kept a multiple of four). The surface faces outwards where the profile runs
// upwards (a vase drawn from its foot to its lip) and inwards where it runs down (the inside of
// the vase); an end at radius 0 closes the shape on the axis (facing along it), and a point given twice makes
// a sharp crease there (the rim of a lid). u runs around, v along the profile.
void addLathe(Mesh& m, const std::vector<Vector2>& profile, int sectors = 20);

// Turns every triangle whose winding disagrees with its vertices' normals, so that the front of
// each is where the normals point.
void orientTrianglesToNormals(Mesh& m);
// Smooth normals from the triangles, for meshes that come without them.
void computeNormals(Mesh& m);

// Reads an OBJ file (v, vt, vn, f with polygons as fans, negative indices) into `m`, turning
// the file's right-handed coordinates into ours (x mirrored, windings reversed). False with the
// line and reason in `error`.
bool loadObj(const std::string& path, Mesh& m, std::string& error);

} // namespace candy
