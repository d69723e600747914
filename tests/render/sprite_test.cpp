// Sprite sheet frames, the animation step, the animator's lock and the
// renderer's text block. No GL.
#include <gtest/gtest.h>

#include <sstream>

#include "core/error_log.h"
#include "core/factory.h"
#include "core/tokeniser.h"
#include "core/transform.h"
#include "render/animator.h"
#include "render/sprite_renderer.h"

namespace {

// The edges keep the order in which they are drawn, so a flipped frame has left greater than right
// or top greater than bottom.
struct Uv {
  float left, right, top, bottom;
};

// Runs SetSpriteFrameUV on a zeroed quad of four vertices with nine floats each, u at offset 7 and
// v at offset 8 of a vertex. Two opposite corners are enough to give the four edges.
Uv FrameOf(const SpriteRenderer& r) {
  float quad[36] = {};
  SetSpriteFrameUV(r, quad);
  // vertex 1 top-left, vertex 3 bottom-right
  return {quad[9 + 7], quad[27 + 7], quad[9 + 8], quad[27 + 8]};
}

// On a sheet of 4 columns and 2 rows, column 2 spans u from 2/4 to 3/4 and row 1 spans v from 1/2
// to 1. A flip swaps the two edges of its axis and leaves the other axis alone.
TEST(SpriteFrame, SheetCoordinatesAndFlips) {
  struct Case {
    bool flipX, flipY;
    int rowOffset;
    Uv want;
  } cases[] = {
      {false, false, 0, {0.5f, 0.75f, 0.5f, 1.0f}},
      {true, false, 0, {0.75f, 0.5f, 0.5f, 1.0f}},
      {false, true, 0, {0.5f, 0.75f, 1.0f, 0.5f}},
      {false, false, -1, {0.5f, 0.75f, 0.0f, 0.5f}},
  };
  for (const Case& c : cases) {
    SpriteRenderer r;
    r.columns = 4;
    r.rows = 2;
    r.animationRow = 1;
    r.frameColumn = 2;
    // The offset is added to animationRow: 1 + -1 selects row 0, so v runs from 0 to 0.5.
    r.rowOffset = c.rowOffset;
    r.flipX = c.flipX;
    r.flipY = c.flipY;
    const Uv uv = FrameOf(r);
    EXPECT_FLOAT_EQ(uv.left, c.want.left) << c.flipX << c.flipY;
    EXPECT_FLOAT_EQ(uv.right, c.want.right);
    EXPECT_FLOAT_EQ(uv.top, c.want.top);
    EXPECT_FLOAT_EQ(uv.bottom, c.want.bottom);
  }
  // The other corners follow: bottom-left and top-right.
  SpriteRenderer r;
  // The row count stays at its default, so the single row covers the full height, v 0 to 1, while
  // column 1 of 4 covers u 0.25 to 0.5.
  r.columns = 4;
  r.frameColumn = 1;
  float quad[36] = {};
  SetSpriteFrameUV(r, quad);
  EXPECT_FLOAT_EQ(quad[7], 0.25f);       // bottom-left u
  EXPECT_FLOAT_EQ(quad[8], 1.0f);        // bottom-left v
  EXPECT_FLOAT_EQ(quad[18 + 7], 0.5f);   // top-right u
  EXPECT_FLOAT_EQ(quad[18 + 8], 0.0f);   // top-right v
}

// Returns the column seen after each step. The first entry is therefore the state after one step,
// not the starting column.
std::vector<int> Columns(bool playOnce, int steps, float step) {
  SpriteRenderer r;
  r.frameCount = 4;
  r.frameTime = 0.1f;
  r.playOnce = playOnce;
  std::vector<int> seen;
  for (int i = 0; i < steps; ++i) {
    r.StepAnimation(step, step);
    seen.push_back(r.frameColumn);
  }
  return seen;
}

TEST(SpriteAnimation, StepsWrapAndPlayOnce) {
  // 0.05 s steps: the column moves on every second step (0.05 + 0.05 reaches 0.1).
  EXPECT_EQ(Columns(false, 8, 0.05f), (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 0}));
  // The last column is reached on the sixth step and then stays, where the looping run above
  // returns to 0 on its eighth step.
  EXPECT_EQ(Columns(true, 10, 0.05f), (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 3, 3, 3}));
  // A long step advances one frame only; the remainder is dropped.
  EXPECT_EQ(Columns(false, 3, 1.0f), (std::vector<int>{1, 2, 3}));
}

// A hold keeps the column named by holdFrame in place until holdTime has been used up; normal
// stepping resumes after that.
TEST(SpriteAnimation, HoldAndStoppedAnimation) {
  SpriteRenderer r;
  r.frameCount = 4;
  r.frameTime = 0.1f;
  r.holdFrame = 0;
  r.holdTime = 0.25f;
  int steps = 0;
  // The limit of 100 turns an animation that never advances into a failed check instead of an
  // endless loop.
  while (r.frameColumn == 0 && steps < 100) {
    r.StepAnimation(0.1f, 0.1f);
    ++steps;
  }
  // 0.25 s of hold runs out on the third step; the fourth advances.
  EXPECT_EQ(steps, 4);
  r.animate = false;
  r.StepAnimation(1.0f, 1.0f);
  EXPECT_EQ(r.frameColumn, 1);
  // A frame count of 0 wraps to column 0 instead of running away.
  SpriteRenderer empty;
  empty.frameCount = 0;
  empty.frameColumn = 3;
  empty.StepAnimation(1.0f, 1.0f);
  EXPECT_EQ(empty.frameColumn, 0);
}

// Hands over one line at a time with its key, without resetting the renderer first, so a field
// keeps its earlier value unless a line changes it.
void Feed(SpriteRenderer& r, const std::string& text) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) r.Deserialize(ParseKey(line), line);
}

TEST(SpriteRendererText, RoundTripKeepsEveryWrittenField) {
  SpriteRenderer r;
  Feed(r,
       "animName: KnightWalk\nm_GameObject: 123456789012\nm_Enabled: 1\nm_SortingLayerID: 3\n"
       "m_SortingLayer: 2\nm_SortingOrder: 7\n"
       "m_Color: {r: 0.5, g: 0.25, b: 1, a: 0.75}\nm_FlipX: 1\nm_FlipY: 0\nm_Size: {x: 0.5, y: 1.5}\n"
       "m_Sprite: {fileID: 0, guid: Knight.png, type: 0}\nframeX: 4\nframeY: 2\nframeU: 1\nframeV: 1\n"
       "animationNum: 1\nframes: 4\nanimLapsedTime: 0.00001\nanimTime: 0.15\nanimate: 0\nplayOnce: 1\n");
  EXPECT_EQ(r.animName, "KnightWalk");
  // This id does not fit in 32 bits, so the field and its parser must both be wider than that.
  EXPECT_EQ(r.gameObjectId, 123456789012);
  EXPECT_EQ(r.sortingLayerId, 3);
  EXPECT_EQ(r.sortingLayer, 2);
  EXPECT_EQ(r.sortingOrder, 7);
  EXPECT_FLOAT_EQ(r.colour[1], 0.25f);
  EXPECT_TRUE(r.flipX);
  EXPECT_EQ(r.spriteFile, "Knight.png");
  // The lock time has no line of its own. Reading animTime derives it from the frame count already
  // read: 4 * 0.15 = 0.6 seconds.
  EXPECT_FLOAT_EQ(r.lockTime, 4 * 0.15f);
  EXPECT_FALSE(r.animate);
  EXPECT_TRUE(r.playOnce);

  std::ostringstream first;
  r.Serialize(first);
  // The exact text fixes the order of the lines and the number format: 0.00001 stays in plain
  // decimals, where a default stream would print 1e-05. The sorting layer and order that were read
  // above are not written.
  EXPECT_EQ(first.str(),
            "---\nSpriteRenderer:\nanimName: KnightWalk\nm_GameObject: 123456789012\nm_Enabled: 1\n"
            "m_SortingLayerID: 3\nm_Color: {r: 0.5, g: 0.25, b: 1, a: 0.75}\nm_FlipX: 1\nm_FlipY: 0\n"
            "m_Size: {x: 0.5, y: 1.5}\nm_Sprite: {fileID: 0, guid: Knight.png, type: 0}\nframeX: 4\n"
            "frameY: 2\nframeU: 1\nframeV: 1\nanimationNum: 1\nframes: 4\nanimLapsedTime: 0.00001\n"
            "animTime: 0.15\nanimate: 0\nplayOnce: 1\n");
  SpriteRenderer back;
  Feed(back, first.str());
  std::ostringstream second;
  back.Serialize(second);
  EXPECT_EQ(second.str(), first.str());
  // The text comparison cannot cover the lock time, as it is not written, so it is checked
  // separately.
  EXPECT_FLOAT_EQ(back.lockTime, r.lockTime);

  // A renderer without a sprite reads back without one (not as "type").
  SpriteRenderer none;
  std::ostringstream blank;
  none.Serialize(blank);
  SpriteRenderer noneBack;
  // Starting from a name proves that the written sprite line clears the field, rather than the
  // field merely being empty by default.
  noneBack.spriteFile = "stale.png";
  Feed(noneBack, blank.str());
  EXPECT_EQ(noneBack.spriteFile, "");
}

TEST(SpriteRendererText, MalformedLinesKeepDefaults) {
  SpriteRenderer r;
  // "animTime" before "frames": the lock time uses the frame count known then.
  Feed(r, "animTime: 0.2\nframes: 5\nm_Color: {r: 0.5, g: 0.5}\nm_Sprite: {fileID: 0}\nframeX: lots\n"
          "m_SortingLayerID: two\n");
  // The frame count is still 1 when animTime is read, giving 1 * 0.2. The later frames line
  // changes the count but does not recompute the lock.
  EXPECT_FLOAT_EQ(r.lockTime, 0.2f);
  EXPECT_EQ(r.frameCount, 5);
  // A colour with fewer than four parts is dropped whole: red stays at 1 although its own value
  // was readable.
  EXPECT_FLOAT_EQ(r.colour[0], 1.0f);
  EXPECT_EQ(r.spriteFile, "");
  EXPECT_FLOAT_EQ(r.columns, 1.0f);
  EXPECT_EQ(r.sortingLayerId, 0);
  // An underscore splits the name in the tokeniser: the fourth token is "a".
  Feed(r, "m_Sprite: {fileID: 0, guid: a_b.dds, type: 0}\n");
  EXPECT_EQ(r.spriteFile, "a");
}

TEST(SpriteBounds, FollowTheSignedScale) {
  GameObject object;
  Transform t;
  t.position = Vec2(2, 3);
  t.scale = Vec2(-2, 4);
  object.transform = &t;
  SpriteRenderer r;
  r.size = Vec2(0.5f, 0.25f);
  r.SyncBounds(object);
  // Size times scale is (-1, 1). The entries are the position (2, 3), that extent, position plus
  // extent (1, 4), position minus extent (3, 2), and twice the extent (-2, 2). The negative x
  // scale keeps its sign.
  const float want[10] = {2, 3, -1, 1, 1, 4, 3, 2, -2, 2};
  for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(r.bounds[i], want[i]) << i;
  // The transform is a local declared after the object and so is destroyed before it; the object
  // must not still point to it then.
  object.transform = nullptr;
}

// Gives each test a fresh global factory holding two animations, which an Animator looks up by
// name.
class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FactoryInstance = new Factory();
    auto* walk = new SpriteRenderer();
    walk->animName = "Walk";
    walk->spriteFile = "Knight.png";
    walk->textureId = 9;
    walk->columns = 4;
    walk->rows = 2;
    walk->animationRow = 1;
    walk->frameCount = 4;
    walk->frameTime = 0.1f;
    // Set by hand to 4 * 0.1, the value that reading the text form would derive.
    walk->lockTime = 0.4f;
    FactoryInstance->animations["Walk"] = walk;
    // Idle shares the sheet and timing of Walk and differs in name and row, so those two fields
    // show which one was played.
    auto* idle = new SpriteRenderer(*walk);
    idle->animName = "Idle";
    idle->animationRow = 0;
    FactoryInstance->animations["Idle"] = idle;
  }
  void TearDown() override {
    // The renderer is a member of the fixture and is destroyed before the object, so it is
    // detached first.
    object.spriteRenderer = nullptr;
    delete FactoryInstance;
    FactoryInstance = nullptr;
  }
  GameObject object;
  SpriteRenderer renderer;
};

TEST_F(AnimatorTest, PlayCopiesTheAnimationAndLocksUntilPastItsTime) {
  Animator a;
  a.Deserialize("animationName", "animationName: Walk");
  a.Deserialize("animationName", "animationName: Idle");
  object.spriteRenderer = &renderer;
  // Values unlike the defaults show which fields Play replaces and which it leaves alone.
  renderer.colour[0] = 0.3f;
  renderer.sortingLayerId = 2;
  renderer.frameColumn = 3;
  a.Play("Walk", object);
  EXPECT_EQ(renderer.animName, "Walk");
  EXPECT_EQ(renderer.textureId, 9u);
  EXPECT_EQ(renderer.animationRow, 1);
  EXPECT_EQ(renderer.frameColumn, 0);
  EXPECT_FLOAT_EQ(renderer.colour[0], 0.3f);  // tint and layer stay
  EXPECT_EQ(renderer.sortingLayerId, 2);
  EXPECT_TRUE(a.Locked());
  a.Play("Idle", object);  // ignored while locked
  EXPECT_EQ(renderer.animName, "Walk");
  int frames = 0;
  while (a.Locked() && frames < 100) {
    a.ReleaseLock(1.0f / 60.0f);
    ++frames;
  }
  // 0.4 s at 1/60: 24 frames reach 0.4 (in floats just about), released once past it.
  EXPECT_GE(frames, 24);
  EXPECT_LE(frames, 25);
  a.Play("Idle", object);
  EXPECT_EQ(renderer.animName, "Idle");
  try {
    // The Idle animation has locked the animator for 0.4 s. Releasing it first keeps the next Play
    // from being ignored, so that the unknown name is really looked up.
    a.ReleaseLock(1.0f);
    a.Play("Jump", object);
    FAIL() << "an unknown animation must throw";
  } catch (const ErrorLog& e) {
    EXPECT_STREQ(e.text(), "No anim found");
  }
}

TEST_F(AnimatorTest, TextBlockCloneAndUnknownNames) {
  Animator a;
  a.Deserialize("animationName", "animationName: Walk");
  a.Deserialize("animationName", "animationName: Missing");  // reported and skipped
  a.Deserialize("animationName", "animationName: Idle");
  a.Deserialize("animationName", "animationName: Walk");  // the first entry wins
  std::ostringstream out;
  a.Serialize(out);
  // Entries come out in name order, not in the order they were read, and the repeated Walk gives
  // no second line.
  EXPECT_EQ(out.str(), "---\nAnimator:\nanimationName: Idle\nanimationName: Walk\n");

  object.spriteRenderer = &renderer;
  a.Play("Walk", object);
  // The clone is taken while the original is locked. It gets both animations but neither the lock
  // nor a target, so it can play Idle at once on the same renderer.
  std::unique_ptr<Animator> copy(a.Clone());
  EXPECT_FALSE(copy->Locked());
  EXPECT_TRUE(copy->target.Empty());
  EXPECT_EQ(copy->animations.size(), 2u);
  copy->Play("Idle", object);
  EXPECT_EQ(renderer.animName, "Idle");
}

}  // namespace
