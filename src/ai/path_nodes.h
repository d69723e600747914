// The path-graph behaviours.
//
// AStarNode: a node marker a level designer places (object tagged
// "AStarNode"). "ID" is its number, "NID1" ... "NID8" the numbers of the
// nodes it links to (0: none). As it starts it links itself both ways into
// EditorPathGraph and numbers itself in EditorPathNodeIds, from which the
// path file is written; in the game it is invisible.
//
// ClosestNodePlayer: a mover that walks the node path of the scene's path
// graph toward the object tagged "PLAYER", "Speed" world units per second
// of scaled time, after "Start_Delay" seconds of scaled time. It plans again
// whenever its path runs out or the player comes nearer than its next node.
//
// Calls: the Factory's finds, FindPath, MoveTowards. Called by: the frame;
// the drone display stops the mover through its "Speed".
#pragma once

#include <deque>

#include "core/handle.h"
#include "core/mono_behaviour.h"
#include "core/vec2.h"

class AStarNode : public MonoBehaviour {
  MW_BEHAVIOUR(AStarNode)

 public:
  AStarNode();
  void Start() override;
  void Update() override;

 private:
  bool reportedNoSprite_ = false;
};

class ClosestNodePlayer : public MonoBehaviour {
  MW_CLASS(ClosestNodePlayer)

 public:
  ClosestNodePlayer();
  // A copy starts with no path, no delay run and no player.
  ClosestNodePlayer(const ClosestNodePlayer& other);
  ClosestNodePlayer& operator=(const ClosestNodePlayer&) = delete;
  ClosestNodePlayer* Clone() const override { return new ClosestNodePlayer(*this); }
  void Start() override;
  void Update() override;

  std::deque<Vec2> path;    // front: the next node
  float delayTimer = 0.0f;  // seconds of scaled time waited so far
  ObjectHandle player;
};
