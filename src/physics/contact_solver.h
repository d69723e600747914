// ContactSolver: resolves the contacts of one island. Turns each manifold
// into velocity constraints (friction, restitution), warm-starts with the
// impulses of the last step, runs sequential impulses (a two-point contact
// as a block), stores the impulses back, and after the positions are
// integrated pushes overlapping bodies apart along the normals.
//
// It reads and writes only the island's position and velocity arrays.
// Bodies have no rotational inertia, so the angular terms of the usual
// formulas are always zero and are left out.
#pragma once

#include <cstdint>

#include "core/vec2.h"
#include "physics/manifold.h"

class Contact;
class GameObject;
class StackAllocator;

struct TimeStep {
  float dt = 0.0f;        // seconds
  float inv_dt = 0.0f;    // 1 / dt, 0 when dt is 0
  float dtRatio = 0.0f;   // dt * the inverse dt of the last step
  float timeScale = 1.0f;
  int32_t velocityIterations = 6;
  int32_t positionIterations = 4;
  bool warmStarting = true;
};

struct Position {
  Vec2 c;   // world units
  float a;  // radians
};

struct Velocity {
  Vec2 v;   // units per second
  float w;  // radians per second
};

struct ContactPositionConstraint {
  Vec2 localPoints[2];
  Vec2 localNormal;
  Vec2 localPoint;
  int32_t indexA, indexB;
  float invMassA, invMassB;
  Vec2 localCenterA, localCenterB;
  int32_t type;
  float radiusA, radiusB;
  int32_t pointCount;
};

// Bodies do not turn, so the points' arms from the body centres are never
// needed and not kept.
struct VelocityConstraintPoint {
  float normalImpulse, tangentImpulse;
  float normalMass, tangentMass;
  float velocityBias;
};

struct Mat22 {
  Vec2 ex, ey;  // columns
};

struct ContactVelocityConstraint {
  VelocityConstraintPoint points[2];
  Vec2 normal;
  Mat22 normalMass;
  Mat22 K;
  int32_t indexA, indexB;
  float invMassA, invMassB;
  float friction, restitution, tangentSpeed;
  int32_t pointCount;
  int32_t contactIndex;
};

// What the island already read of its bodies, by island index, so the
// solver need not go back to each contact's objects for it.
struct IslandBodies {
  GameObject* const* objects = nullptr;
  const float* inverseMasses = nullptr;
  const float* radii = nullptr;
  int32_t count = 0;
};

// The radius a body's shape collides with: a box's skin, a circle's unscaled
// radius.
float ContactRadiusOf(const GameObject& o);
// A body's inverse mass and radius: from the island's arrays when the
// island holds it at its index, else from the object.
void ContactBodyTerms(const GameObject& o, const IslandBodies& bodies, float& inverseMass, float& radius);

class ContactSolver {
 public:
  static constexpr float kVelocityThreshold = 1.0f;      // units per second
  static constexpr float kMaxConditionNumber = 1000.0f;
  static constexpr float kBaumgarte = 0.2f;
  static constexpr float kLinearSlop = 0.005f;           // world units
  static constexpr float kMaxLinearCorrection = 0.2f;    // world units
  static constexpr float kSolvedSeparation = -0.015f;    // world units

  ContactSolver(const TimeStep& step, Contact** contacts, int32_t count, Position* positions, Velocity* velocities,
                StackAllocator* allocator, const IslandBodies& bodies = IslandBodies{});
  ~ContactSolver();
  ContactSolver(const ContactSolver&) = delete;
  ContactSolver& operator=(const ContactSolver&) = delete;

  void InitializeVelocityConstraints();
  void WarmStart();
  void SolveVelocityConstraints();
  void StoreImpulses();
  // True when the least separation met is at least kSolvedSeparation.
  bool SolvePositionConstraints();

  const ContactVelocityConstraint& VelocityConstraint(int32_t i) const { return velocityConstraints_[i]; }
  // The constraints as set up, for tests.
  ContactVelocityConstraint* VelocityConstraints() { return velocityConstraints_; }
  const ContactPositionConstraint* PositionConstraints() const { return positionConstraints_; }
  int32_t Count() const { return count_; }
  Position* Positions() { return positions_; }
  Velocity* Velocities() { return velocities_; }

 private:
  TimeStep step_;
  Position* positions_;
  Velocity* velocities_;
  StackAllocator* allocator_;
  ContactPositionConstraint* positionConstraints_;
  ContactVelocityConstraint* velocityConstraints_;
  Contact** contacts_;
  int32_t count_;
};

struct PositionSolverManifold {
  Vec2 normal;
  Vec2 point;
  float separation = 0.0f;
  void Initialize(const ContactPositionConstraint& pc, const Xf& xfA, const Xf& xfB, int32_t index) {
    Compute(pc, xfA, xfB, index);
  }
  // The same for any record with the position constraint's shape fields
  // (type, localNormal, localPoint, localPoints, radiusA, radiusB), so every
  // solver computes it with the same operations.
  template <typename Constraint>
  void Compute(const Constraint& pc, const Xf& xfA, const Xf& xfB, int32_t index) {
    switch (pc.type) {
      case Manifold::kCircles: {
        const Vec2 pA = Mul(xfA, pc.localPoint);
        const Vec2 pB = Mul(xfB, pc.localPoints[0]);
        const Vec2 d = pB - pA;
        normal = d.LengthSquared() > 0.0f ? Normalised(d) : Vec2(1.0f, 0.0f);
        point = (pA + pB) * 0.5f;
        separation = Dot(d, normal) - pc.radiusA - pc.radiusB;
        break;
      }
      case Manifold::kFaceA: {
        normal = Mul(xfA.q, pc.localNormal);
        const Vec2 plane = Mul(xfA, pc.localPoint);
        const Vec2 clip = Mul(xfB, pc.localPoints[index]);
        separation = Dot(clip - plane, normal) - pc.radiusA - pc.radiusB;
        point = clip;
        break;
      }
      case Manifold::kFaceB: {
        normal = Mul(xfB.q, pc.localNormal);
        const Vec2 plane = Mul(xfB, pc.localPoint);
        const Vec2 clip = Mul(xfA, pc.localPoints[index]);
        separation = Dot(clip - plane, normal) - pc.radiusA - pc.radiusB;
        point = clip;
        normal = -normal;
        break;
      }
      default:
        break;
    }
  }
};
