#include "simulation/shell_generator.h"

#include "simulation/builder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <tuple>

namespace physik {

namespace {

// Beyond this T the particle count is not worth spelling out.
constexpr std::uint64_t largestTold = 1'000'000'000'000;

std::uint64_t unsignedT(ShellSize size) {
  const std::uint64_t h = std::uint64_t(size.h), k = std::uint64_t(size.k);
  return h * h + h * k + k * k;
}

using Point = std::array<double, 3>;

Point operator+(const Point &a, const Point &b) {
  return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
Point operator-(const Point &a, const Point &b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
Point operator*(double s, const Point &a) {
  return {s * a[0], s * a[1], s * a[2]};
}
double dot(const Point &a, const Point &b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
Point cross(const Point &a, const Point &b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
          a[0] * b[1] - a[1] * b[0]};
}
double length(const Point &a) { return std::sqrt(dot(a, a)); }
Point unit(const Point &a) { return (1 / length(a)) * a; }

// The icosahedron with edge 2 whose vertices are (0, ±1, ±φ) and their
// cyclic permutations: its vertices are the start-up shell's pentagon
// centres and its face centres the hexagon centres.
struct Icosahedron {
  std::array<Point, 12> vertices{};
  // Corners counter-clockwise seen from outside.
  std::array<std::array<int, 3>, 20> faces{};
  // across[f][c]: the far corner of the face that shares the edge of face f
  // opposite its corner c.
  std::array<std::array<int, 3>, 20> across{};
};

Icosahedron makeIcosahedron() {
  Icosahedron ico;
  const double phi = (std::sqrt(5.0) + 1) / 2;
  int v = 0;
  for (const double a : {1.0, -1.0})
    for (const double b : {phi, -phi}) {
      ico.vertices[v++] = {0, a, b};
      ico.vertices[v++] = {a, b, 0};
      ico.vertices[v++] = {b, 0, a};
    }
  const auto isEdge = [&](int a, int b) {
    return std::fabs(length(ico.vertices[a] - ico.vertices[b]) - 2) < 1e-9;
  };
  int f = 0;
  for (int a = 0; a < 12; ++a)
    for (int b = a + 1; b < 12; ++b)
      for (int c = b + 1; c < 12; ++c) {
        if (!isEdge(a, b) || !isEdge(b, c) || !isEdge(a, c))
          continue;
        const Point &pa = ico.vertices[a], &pb = ico.vertices[b],
                    &pc = ico.vertices[c];
        const bool outward = dot(cross(pb - pa, pc - pa), pa + pb + pc) > 0;
        ico.faces[f++] = outward ? std::array{a, b, c} : std::array{a, c, b};
      }
  for (int g = 0; g < 20; ++g)
    for (int c = 0; c < 3; ++c) {
      const int e1 = ico.faces[g][(c + 1) % 3], e2 = ico.faces[g][(c + 2) % 3];
      for (int o = 0; o < 20; ++o) {
        const auto &face = ico.faces[o];
        if (o == g || std::count(face.begin(), face.end(), e1) == 0 ||
            std::count(face.begin(), face.end(), e2) == 0)
          continue;
        for (const int corner : face)
          if (corner != e1 && corner != e2)
            ico.across[g][c] = corner;
      }
    }
  return ico;
}

// The lattice of one face, in the basis a1 = (1, 0), a2 = (1/2, √3/2): the
// face's corners lie at 0, (h, k) and (h, k) turned by 60 degrees, (-k,
// h + k). Barycentric coordinates are kept as whole numbers times T, so that
// "inside" is decided exactly.
struct FaceLattice {
  long h, k, t;
  // The barycentric coordinates times T of the point (i, j) / scale.
  std::array<long, 3> barycentric(long i, long j, long scale = 1) const {
    const long l1 = i * (h + k) + j * k;
    const long l2 = h * j - k * i;
    return {scale * t - l1 - l2, l1, l2};
  }
};

bool inClosedFace(const std::array<long, 3> &l) {
  return l[0] >= 0 && l[1] >= 0 && l[2] >= 0;
}

// A lattice point of face f on the icosahedron's surface. A point just
// beyond an edge (one barycentric coordinate negative) lies on the face
// across that edge: the lattice goes on across every edge as it does in the
// plane, since the face across is this face turned half a turn about the
// edge's midpoint in the unfolded net, which is a symmetry of the lattice.
Point surfacePoint(const Icosahedron &ico, const FaceLattice &lattice, int f,
                   const std::array<long, 3> &l) {
  const auto &corners = ico.faces[f];
  const double t = double(lattice.t);
  Point p{0, 0, 0};
  const auto minimum = std::min_element(l.begin(), l.end());
  if (*minimum >= 0) {
    for (int c = 0; c < 3; ++c)
      p = p + (double(l[c]) / t) * ico.vertices[corners[c]];
    return p;
  }
  const int beyond = int(minimum - l.begin());
  for (int c = 0; c < 3; ++c)
    if (c != beyond)
      p = p + (double(l[c] + l[beyond]) / t) * ico.vertices[corners[c]];
  return p + (double(-l[beyond]) / t) * ico.vertices[ico.across[f][beyond]];
}

// The triangulation on the icosahedron's surface: its vertices (not yet
// projected) and its triangles as vertex numbers.
struct Triangulation {
  std::vector<Point> vertices;
  std::vector<std::array<int, 3>> triangles;

  // The vertex at p, made when it is new. Points of one vertex reached from
  // two faces differ only by rounding; vertices lie at least 2/√33 apart.
  int vertexAt(const Point &p) {
    for (std::size_t v = 0; v < vertices.size(); ++v)
      if (length(vertices[v] - p) < 1e-9)
        return int(v);
    vertices.push_back(p);
    return int(vertices.size()) - 1;
  }
};

// Every lattice point of every closed face, then every lattice triangle
// whose centroid lies in a closed face (one whose centroid lies on an edge
// is found from both faces and kept once).
Triangulation triangulate(ShellSize size) {
  const Icosahedron ico = makeIcosahedron();
  const FaceLattice lattice{size.h, size.k, long(unsignedT(size))};
  const long h = size.h, k = size.k;
  Triangulation mesh;
  for (int f = 0; f < 20; ++f)
    for (long j = 0; j <= h + k; ++j)
      for (long i = -k; i <= h; ++i) {
        const auto l = lattice.barycentric(i, j);
        if (inClosedFace(l))
          mesh.vertexAt(surfacePoint(ico, lattice, f, l));
      }
  // A triangle "up" has the corners (i, j), (i + 1, j), (i, j + 1), one
  // "down" (i + 1, j), (i + 1, j + 1), (i, j + 1); their centroids lie at
  // (i, j) plus a third or two thirds of (1, 1).
  const std::array<std::array<std::array<long, 2>, 3>, 2> shapes{{
      {{{0, 0}, {1, 0}, {0, 1}}},
      {{{1, 0}, {1, 1}, {0, 1}}},
  }};
  std::set<std::array<int, 3>> seen;
  for (int f = 0; f < 20; ++f)
    for (long j = -1; j <= h + k; ++j)
      for (long i = -k - 1; i <= h; ++i)
        for (int shape = 0; shape < 2; ++shape) {
          const long third = shape + 1;
          if (!inClosedFace(
                  lattice.barycentric(3 * i + third, 3 * j + third, 3)))
            continue;
          std::array<int, 3> corners{};
          for (int c = 0; c < 3; ++c) {
            const auto &[di, dj] = shapes[shape][c];
            corners[c] = mesh.vertexAt(surfacePoint(
                ico, lattice, f, lattice.barycentric(i + di, j + dj)));
          }
          std::array<int, 3> key = corners;
          std::sort(key.begin(), key.end());
          if (seen.insert(key).second)
            mesh.triangles.push_back(corners);
        }
  return mesh;
}

// The radius at which the mean distance from the shell particles (along
// `shellDirections`) to their corners (at `centreRadius` along
// `centreDirections`) is `meanSpring`, on the side beyond the face centres'
// sphere, where every distance grows with the radius.
double shellRadius(const std::vector<Point> &shellDirections,
                   const std::vector<Point> &centreDirections,
                   const std::vector<std::array<int, 3>> &triangles,
                   double centreRadius, double meanSpring) {
  const auto mean = [&](double radius) {
    double sum = 0;
    for (std::size_t t = 0; t < triangles.size(); ++t)
      for (const int corner : triangles[t])
        sum += length(radius * shellDirections[t] -
                      centreRadius * centreDirections[corner]);
    return sum / double(3 * triangles.size());
  };
  double low = centreRadius, high = centreRadius + meanSpring;
  if (mean(low) >= meanSpring)
    return low;
  for (int halving = 0; halving < 100; ++halving) {
    const double middle = (low + high) / 2;
    (mean(middle) < meanSpring ? low : high) = middle;
  }
  return low;
}

Vektor::Vector3 toVector(const Point &p) {
  return {float(p[0]), float(p[1]), float(p[2])};
}

void bondPair(SimulationState &state, int i, int j) {
  state.bonds[i][j] = true;
  state.bonds[j][i] = true;
}

} // namespace

long triangulationNumber(ShellSize size) {
  return long(size.h) * size.h + long(size.h) * size.k + long(size.k) * size.k;
}

long shellParticleCount(ShellSize size) {
  return 30 * triangulationNumber(size) + 2;
}

std::string shellSizeProblem(ShellSize size) {
  const std::string name =
      std::to_string(size.h) + "," + std::to_string(size.k);
  if (size.h < 0 || size.k < 0)
    return "The shell size " + name +
           " is not valid: h and k must be 0 or more.";
  if (size.h == 0 && size.k == 0)
    return "The shell size 0,0 is not valid: h and k must not both be 0.";
  const std::uint64_t t = unsignedT(size);
  if (t > largestTold)
    return "The shell size " + name + " is far too large: at most " +
           std::to_string(maxParticles) + " particles fit.";
  const std::uint64_t particles = 30 * t + 2;
  if (particles > std::uint64_t(maxParticles))
    return "The shell size " + name + " (T = " + std::to_string(t) + ") has " +
           std::to_string(particles) + " particles: at most " +
           std::to_string(maxParticles) + " fit.";
  return {};
}

std::vector<ShellSize> shellSizesThatFit() {
  std::vector<ShellSize> sizes;
  // 30T + 2 <= 1000 keeps h and k below 6; (0, k) is the shell (k, 0).
  for (int h = 1; h <= 6; ++h)
    for (int k = 0; k <= 6; ++k)
      if (shellSizeProblem({h, k}).empty())
        sizes.push_back({h, k});
  std::sort(sizes.begin(), sizes.end(), [](ShellSize a, ShellSize b) {
    return std::tuple(triangulationNumber(a), a.h) <
           std::tuple(triangulationNumber(b), b.h);
  });
  return sizes;
}

void buildShell(SimulationState &state, ShellSize size) {
  const Triangulation mesh = triangulate(size);
  std::vector<Point> centreDirections, shellDirections;
  for (const Point &p : mesh.vertices)
    centreDirections.push_back(unit(p));
  for (const auto &[a, b, c] : mesh.triangles)
    shellDirections.push_back(
        unit(centreDirections[a] + centreDirections[b] + centreDirections[c]));

  std::set<std::array<int, 2>> edges;
  for (const auto &[a, b, c] : mesh.triangles)
    for (const auto &[u, v] : {std::array{a, b}, {b, c}, {c, a}})
      edges.insert({std::min(u, v), std::max(u, v)});
  double chords = 0;
  for (const auto &[u, v] : edges)
    chords += length(centreDirections[u] - centreDirections[v]);
  const double centreRadius =
      startUpMeanCentreSpring / (chords / double(edges.size()));
  const double radius =
      shellRadius(shellDirections, centreDirections, mesh.triangles,
                  centreRadius, startUpMeanShellSpring);

  const int shells = int(mesh.triangles.size());
  const auto centreNumber = [shells](int vertex) {
    return shells + 1 + vertex;
  };
  for (int t = 0; t < shells; ++t) {
    Particle &p = state.particles[t + 1];
    p.position = toVector(radius * shellDirections[std::size_t(t)]);
    p.kind = shellKind;
    for (const int corner : mesh.triangles[std::size_t(t)])
      bondPair(state, t + 1, centreNumber(corner));
  }
  for (std::size_t v = 0; v < mesh.vertices.size(); ++v) {
    Particle &p = state.particles[std::size_t(centreNumber(int(v)))];
    p.position = toVector(centreRadius * centreDirections[v]);
    p.kind = faceCentreKind;
  }
  for (const auto &[u, v] : edges)
    bondPair(state, centreNumber(u), centreNumber(v));
  state.particleCount = shells + int(mesh.vertices.size());

  listTriangles(state);
  state.shellSize = size;
  state.paused = true;
  state.histogramBins = startUpHistogramBins;
  state.attractionMode = AttractionMode::none;
}

} // namespace physik
