/*
 * Solves the contacts of one island on position and velocity arrays owned by the caller. The
 * constructor copies what it needs from each contact's manifold and bodies into two parallel
 * arrays, one for the velocity passes and one for the position passes.
 * InitializeVelocityConstraints has to run before the other velocity methods, since it fills in
 * the normals, effective masses and bounce targets they use. The velocity passes then build up
 * impulses in the constraints, and StoreImpulses copies these back to the manifolds for the next
 * warm start. SolvePositionConstraints works from its own array, so it can follow once the caller
 * has moved the positions.
 */
#include "physics/contact_solver.h"

#include <algorithm>
#include <cmath>

#include "core/game_object.h"
#include "physics/collider.h"
#include "physics/contact.h"
#include "physics/rigid_body.h"
#include "physics/stack_allocator.h"

namespace {
// The normal turned a quarter clockwise: (0, 1) gives (1, 0). Warm start and friction must both
// use this direction, because the stored tangent impulse is a signed number along it.
inline Vec2 Tangent(const Vec2& n) { return Vec2(n.y, -n.x); }

// An object without a rigid body counts as immovable: with inverse mass 0 no impulse changes its
// velocity.
float InverseMassOf(const GameObject& o) { return o.rigidBody ? o.rigidBody->inverseMass : 0.0f; }

// The matrix is held by columns, so v.x scales ex and v.y scales ey.
Vec2 MulM(const Mat22& m, const Vec2& v) { return Vec2(m.ex.x * v.x + m.ey.x * v.y, m.ex.y * v.x + m.ey.y * v.y); }
}  // namespace

void ContactBodyTerms(const GameObject& o, const IslandBodies& bodies, float& inverseMass, float& radius) {
  const int32_t i = o.body.islandIndex;
  // The range test comes first to keep the array read in bounds. The identity test is needed too,
  // because an index in range may still name another object in this island's arrays.
  if (i >= 0 && i < bodies.count && bodies.objects[i] == &o) {
    inverseMass = bodies.inverseMasses[i];
    radius = bodies.radii[i];
  } else {
    inverseMass = InverseMassOf(o);
    radius = ContactRadiusOf(o);
  }
}

float ContactRadiusOf(const GameObject& o) {
  // The cast relies on IsCircle. An object with no collider gets the polygon radius, like a box.
  if (o.collider && o.collider->IsCircle()) return static_cast<const CircleCollider2D*>(o.collider)->m_Radius;
  return kPolygonRadius;
}

ContactSolver::ContactSolver(const TimeStep& step, Contact** contacts, int32_t count, Position* positions,
                             Velocity* velocities, StackAllocator* allocator, const IslandBodies& bodies)
    : step_(step),
      positions_(positions),
      velocities_(velocities),
      allocator_(allocator),
      contacts_(contacts),
      count_(count) {
  // At least one element is requested, so an empty island still gets two real blocks to free.
  const int32_t n = count > 0 ? count : 1;
  positionConstraints_ = static_cast<ContactPositionConstraint*>(
      allocator_->Allocate(static_cast<int32_t>(sizeof(ContactPositionConstraint)) * n));
  velocityConstraints_ = static_cast<ContactVelocityConstraint*>(
      allocator_->Allocate(static_cast<int32_t>(sizeof(ContactVelocityConstraint)) * n));

  for (int32_t i = 0; i < count_; ++i) {
    Contact* contact = contacts_[i];
    const GameObject& a = *contact->objectA;
    const GameObject& b = *contact->objectB;
    const Manifold& manifold = contact->manifold;
    float invMassA, invMassB, radiusA, radiusB;
    ContactBodyTerms(a, bodies, invMassA, radiusA);
    ContactBodyTerms(b, bodies, invMassB, radiusB);

    ContactVelocityConstraint& vc = velocityConstraints_[i];
    vc = ContactVelocityConstraint{};
    vc.friction = contact->friction;
    vc.restitution = contact->restitution;
    vc.tangentSpeed = contact->tangentSpeed;
    // The passes use these indices on the position and velocity arrays without a check, so each
    // body's islandIndex must be set for this island before the solver is built.
    vc.indexA = a.body.islandIndex;
    vc.indexB = b.body.islandIndex;
    vc.invMassA = invMassA;
    vc.invMassB = invMassB;
    vc.contactIndex = i;
    vc.pointCount = manifold.pointCount;

    ContactPositionConstraint& pc = positionConstraints_[i];
    pc = ContactPositionConstraint{};
    pc.indexA = vc.indexA;
    pc.indexB = vc.indexB;
    pc.invMassA = vc.invMassA;
    pc.invMassB = vc.invMassB;
    pc.localCenterA = Vec2(a.body.localCentreX, a.body.localCentreY);
    pc.localCenterB = Vec2(b.body.localCentreX, b.body.localCentreY);
    pc.localNormal = manifold.localNormal;
    pc.localPoint = manifold.localPoint;
    pc.pointCount = manifold.pointCount;
    pc.radiusA = radiusA;
    pc.radiusB = radiusB;
    pc.type = manifold.type;

    for (int32_t j = 0; j < manifold.pointCount; ++j) {
      const ManifoldPoint& mp = manifold.points[j];
      VelocityConstraintPoint& vcp = vc.points[j];
      // The last step's impulses are scaled to the new step length: an impulse of 3 with a dtRatio
      // of 0.5 starts at 1.5. Without warm starting they stay at the zeros set above.
      if (step_.warmStarting) {
        vcp.normalImpulse = step_.dtRatio * mp.normalImpulse;
        vcp.tangentImpulse = step_.dtRatio * mp.tangentImpulse;
      }
      pc.localPoints[j] = mp.localPoint;
    }
  }
}

ContactSolver::~ContactSolver() {
  // The block taken last goes back first, as a stack allocator requires.
  allocator_->Free(velocityConstraints_);
  allocator_->Free(positionConstraints_);
}

// Must run before any impulse is applied: the bounce target comes from the approach speed, which
// warm starting would already have changed.
void ContactSolver::InitializeVelocityConstraints() {
  for (int32_t i = 0; i < count_; ++i) {
    ContactVelocityConstraint& vc = velocityConstraints_[i];
    const ContactPositionConstraint& pc = positionConstraints_[i];
    const Manifold& manifold = contacts_[vc.contactIndex]->manifold;
    const float mA = vc.invMassA, mB = vc.invMassB;

    const Vec2 cA = positions_[vc.indexA].c;
    const float aA = positions_[vc.indexA].a;
    const Vec2 vA = velocities_[vc.indexA].v;
    const Vec2 cB = positions_[vc.indexB].c;
    const float aB = positions_[vc.indexB].a;
    const Vec2 vB = velocities_[vc.indexB].v;

    Xf xfA(Vec2(), aA), xfB(Vec2(), aB);
    // The position array holds body centres, while manifold points are relative to the body
    // origin, so the origin is found by stepping back from the centre by the rotated local centre.
    xfA.p = cA - Mul(xfA.q, pc.localCenterA);
    xfB.p = cB - Mul(xfB.q, pc.localCenterB);

    WorldManifold world;
    world.Initialize(manifold, xfA, pc.radiusA, xfB, pc.radiusB);
    vc.normal = world.normal;

    for (int32_t j = 0; j < vc.pointCount; ++j) {
      VelocityConstraintPoint& vcp = vc.points[j];
      // Without rotational inertia both effective masses are mA + mB.
      const float kNormal = mA + mB;
      // Two immovable bodies sum to 0; their effective mass is then 0, which gives zero impulses
      // instead of a division by zero.
      vcp.normalMass = kNormal > 0.0f ? 1.0f / kNormal : 0.0f;
      const float kTangent = mA + mB;
      vcp.tangentMass = kTangent > 0.0f ? 1.0f / kTangent : 0.0f;
      vcp.velocityBias = 0.0f;
      const float vRel = Dot(vc.normal, vB - vA);
      // Only an approach faster than the threshold bounces. With vRel = -4 and restitution 0.5 the
      // target is a separating speed of 2; at exactly -1 it stays 0, so slow contacts settle
      // instead of jittering.
      if (vRel < -kVelocityThreshold) vcp.velocityBias = -vc.restitution * vRel;
    }

    if (vc.pointCount == 2) {
      const float k11 = mA + mB;
      const float k22 = mA + mB;
      const float k12 = mA + mB;
      // With no angular terms the three entries are equal and the determinant comes to 0: inverse
      // masses 1 and 1 give 4 < 1000 * (4 - 4), which is false. The velocity passes then use one
      // point, while the position constraint keeps its own count and still corrects both.
      if (k11 * k11 < kMaxConditionNumber * (k11 * k22 - k12 * k12)) {
        vc.K.ex = Vec2(k11, k12);
        vc.K.ey = Vec2(k12, k22);
        const float det = k11 * k22 - k12 * k12;
        const float inv = det != 0.0f ? 1.0f / det : 0.0f;
        vc.normalMass.ex = Vec2(inv * k22, -inv * k12);
        vc.normalMass.ey = Vec2(-inv * k12, inv * k11);
      } else {
        // Ill-conditioned: solve on the first point alone.
        vc.pointCount = 1;
      }
    }
  }
}

void ContactSolver::WarmStart() {
  for (int32_t i = 0; i < count_; ++i) {
    const ContactVelocityConstraint& vc = velocityConstraints_[i];
    const float mA = vc.invMassA, mB = vc.invMassB;
    Vec2 vA = velocities_[vc.indexA].v;
    Vec2 vB = velocities_[vc.indexB].v;
    const Vec2 tangent = Tangent(vc.normal);
    for (int32_t j = 0; j < vc.pointCount; ++j) {
      const VelocityConstraintPoint& vcp = vc.points[j];
      // A gets the impulse negated and B as it is, so a positive normal impulse drives B along the
      // normal and A against it.
      const Vec2 P = vc.normal * vcp.normalImpulse + tangent * vcp.tangentImpulse;
      vA -= P * mA;
      vB += P * mB;
    }
    velocities_[vc.indexA].v = vA;
    velocities_[vc.indexB].v = vB;
  }
}

void ContactSolver::SolveVelocityConstraints() {
  for (int32_t i = 0; i < count_; ++i) {
    ContactVelocityConstraint& vc = velocityConstraints_[i];
    // The skip also keeps an empty contact out of the two-point branch below, which takes any
    // count other than 1.
    if (vc.pointCount <= 0) continue;  // boxes overlap, shapes apart: no impulse
    const float mA = vc.invMassA, mB = vc.invMassB;
    Vec2 vA = velocities_[vc.indexA].v;
    Vec2 vB = velocities_[vc.indexB].v;
    const Vec2 normal = vc.normal;
    const Vec2 tangent = Tangent(normal);
    const float friction = vc.friction;

    // Friction goes before the normal impulse, so the normal solve has the last word and bodies
    // are less likely to end the pass still approaching.
    for (int32_t j = 0; j < vc.pointCount; ++j) {
      VelocityConstraintPoint& vcp = vc.points[j];
      const Vec2 dv = vB - vA;
      const float vt = Dot(dv, tangent) - vc.tangentSpeed;
      float lambda = vcp.tangentMass * (-vt);
      const float maxFriction = friction * vcp.normalImpulse;
      // The clamp is on the accumulated impulse, not on this pass's change, so a later pass can
      // take back what an earlier one gave. With a limit of 0.6, an accumulated 0.5 and a change
      // of 0.4, the total stops at 0.6 and only 0.1 is applied.
      const float newImpulse = std::max(-maxFriction, std::min(vcp.tangentImpulse + lambda, maxFriction));
      lambda = newImpulse - vcp.tangentImpulse;
      vcp.tangentImpulse = newImpulse;
      const Vec2 P = tangent * lambda;
      vA -= P * mA;
      vB += P * mB;
    }

    if (vc.pointCount == 1) {
      VelocityConstraintPoint& vcp = vc.points[0];
      const Vec2 dv = vB - vA;
      const float vn = Dot(dv, normal);
      float lambda = -vcp.normalMass * (vn - vcp.velocityBias);
      // Contacts push and never pull, so the total is held at 0 or above. From a total of 3, a
      // change of -5 gives 0 and applies -3.
      const float newImpulse = std::max(vcp.normalImpulse + lambda, 0.0f);
      lambda = newImpulse - vcp.normalImpulse;
      vcp.normalImpulse = newImpulse;
      const Vec2 P = normal * lambda;
      vA -= P * mA;
      vB += P * mB;
    } else {
      VelocityConstraintPoint& cp1 = vc.points[0];
      VelocityConstraintPoint& cp2 = vc.points[1];
      const Vec2 a(cp1.normalImpulse, cp2.normalImpulse);
      const Vec2 dv1 = vB - vA;
      const Vec2 dv2 = vB - vA;
      float vn1 = Dot(dv1, normal);
      float vn2 = Dot(dv2, normal);
      Vec2 b(vn1 - cp1.velocityBias, vn2 - cp2.velocityBias);
      // Taking K * a out of the relative velocities leaves what they would be without the
      // accumulated impulses, so x below is a new total, not a change. A valid x has no negative
      // impulse, no negative resulting velocity, and at each point one of the two is zero.
      b -= MulM(vc.K, a);

      Vec2 x;
      bool solved = false;
      // 1: both points active.
      x = -MulM(vc.normalMass, b);
      if (x.x >= 0.0f && x.y >= 0.0f) solved = true;
      // 2: the first point alone.
      if (!solved) {
        x = Vec2(-cp1.normalMass * b.x, 0.0f);
        // The first point's impulse brings its own velocity to its target; the second point has
        // none, so it must come out not approaching.
        vn2 = vc.K.ex.y * x.x + b.y;
        if (x.x >= 0.0f && vn2 >= 0.0f) solved = true;
      }
      // 3: the second point alone.
      if (!solved) {
        x = Vec2(0.0f, -cp2.normalMass * b.y);
        vn1 = vc.K.ey.x * x.y + b.x;
        if (x.y >= 0.0f && vn1 >= 0.0f) solved = true;
      }
      // 4: neither.
      if (!solved) {
        x = Vec2(0.0f, 0.0f);
        if (b.x >= 0.0f && b.y >= 0.0f) solved = true;
      }
      // Only the difference from the old totals is applied. When no case fits, velocities and
      // normal impulses stay as they were before the block.
      if (solved) {
        const Vec2 d = x - a;
        const Vec2 P1 = normal * d.x;
        const Vec2 P2 = normal * d.y;
        vA -= (P1 + P2) * mA;
        vB += (P1 + P2) * mB;
        cp1.normalImpulse = x.x;
        cp2.normalImpulse = x.y;
      }
    }
    velocities_[vc.indexA].v = vA;
    velocities_[vc.indexB].v = vB;
  }
}

void ContactSolver::StoreImpulses() {
  for (int32_t i = 0; i < count_; ++i) {
    const ContactVelocityConstraint& vc = velocityConstraints_[i];
    Manifold& manifold = contacts_[vc.contactIndex]->manifold;
    // Covers just the points the velocity passes solved; a contact cut to one point leaves the
    // manifold's second point untouched.
    for (int32_t j = 0; j < vc.pointCount; ++j) {
      manifold.points[j].normalImpulse = vc.points[j].normalImpulse;
      manifold.points[j].tangentImpulse = vc.points[j].tangentImpulse;
    }
  }
}

bool ContactSolver::SolvePositionConstraints() {
  float minSeparation = 0.0f;
  for (int32_t i = 0; i < count_; ++i) {
    const ContactPositionConstraint& pc = positionConstraints_[i];
    const float mA = pc.invMassA, mB = pc.invMassB;
    Vec2 cA = positions_[pc.indexA].c;
    const float aA = positions_[pc.indexA].a;
    Vec2 cB = positions_[pc.indexB].c;
    const float aB = positions_[pc.indexB].a;

    for (int32_t j = 0; j < pc.pointCount; ++j) {
      // Rebuilt for each point, because the push from the first point has already moved the
      // centres that the second is measured from.
      const Xf xfA(cA, aA);
      const Xf xfB(cB, aB);
      PositionSolverManifold psm;
      psm.Initialize(pc, xfA, xfB, j);
      const Vec2 normal = psm.normal;
      minSeparation = std::min(minSeparation, psm.separation);
      // A fifth of the overlap beyond the slop is removed per pass, at most 0.2 units. A
      // separation of -0.105 gives C = -0.02, and with inverse masses 1 and 1 each body moves
      // 0.01. At -0.004 the result is clamped to 0, so resting bodies keep a slight overlap and
      // stay in contact.
      const float C = std::max(-kMaxLinearCorrection, std::min(kBaumgarte * (psm.separation + kLinearSlop), 0.0f));
      const float K = mA + mB;
      const float impulse = K > 0.0f ? -C / K : 0.0f;
      const Vec2 P = normal * impulse;
      cA -= P * mA;
      cB += P * mB;
    }
    positions_[pc.indexA].c = cA;
    positions_[pc.indexB].c = cB;
  }
  // Separations are measured before each push, so the answer describes the positions this pass
  // met, not those it leaves. With no contacts the minimum stays 0 and the result is true.
  return minSeparation >= kSolvedSeparation;
}
