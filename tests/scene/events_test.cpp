/*
 * Checks how a named message travels from an EventSender to the behaviour function that an
 * EventReceiver names. Send posts the message with the EventManager, and the function runs later,
 * when Dispatch is called. The manager's receivers and posted messages are shared state, so the
 * tests also check who registers there and what is left after objects are destroyed. Later tests
 * cover the text form of the handler block and the steering and spawning of EnemyBehaviour, first
 * on its own and then in the running game.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "core/event_handler.h"
#include "core/event_manager.h"
#include "core/input.h"
#include "core/text_lines.h"
#include "core/transform.h"
#include "audio/audio_source.h"
#include "gameplay/enemy_behaviour.h"
#include "physics/rigid_body.h"
#include "scene/prefab_io.h"
#include "scene/scene_file.h"
#include "support/game_fixture.h"
#include "scene_support.h"

using namespace scene_test;

namespace {

// Supplies a Jumper prefab that sends and receives the message Hop, and a bare Crate without a
// body.
class EventTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    // Prototypes must be registered before the folders are loaded, because the prefab blocks are
    // built from them. The key here is the header line with its colon; the component map on an
    // object uses the name without it.
    F().RegisterComponentPrototype("Rigidbody2D:", new RigidBody2D());
    F().RegisterComponentPrototype("AudioSource:", new AudioSource());
    // The EventHandler block stands before the MonoBehaviour block it refers to, so the receiver
    // cannot find its target while its own line is being read.
    Write("Resources/Prefabs/Jumper.PREFAB",
          "Prefab:\n---\nGameObject:\nm_Name: Jumper\nm_IsActive: 1\n---\nTransform:\n---\nRigidbody2D:\n"
          "m_Mass: 4\n---\nAudioSource:\n---\nEventHandler:\n"
          "Receiver: {functionName: Jump, monoName: EnemyBehaviour, msgName: Hop}\n"
          "Sender: {msgType: 2, msgName: Hop, b: 2, a: 1}\n"
          "---\nMonoBehaviour:\nJumper| EnemyBehaviour:\n");
    Write("Resources/Prefabs/Crate.PREFAB", "Prefab:\n---\nGameObject:\nm_Name: Crate\nm_IsActive: 1\n---\nTransform:\n");
    LoadResourceFolders(F());
    Write("Resources/Scenes/Jump.txt", "Scene:\n&&&\nGameObject: Jumper\nm_Name: Jumper\n---\n");
  }
  // The cast is unchecked and relies on the name in the map; a missing body throws from at().
  static RigidBody2D& Body(GameObject* o) { return *static_cast<RigidBody2D*>(o->components.at("Rigidbody2D")); }
  static EventHandler& Handler(GameObject* o) { return *o->eventHandler; }
};

TEST_F(EventTest, SceneBindsReceiversAndAMessagePostedTwiceArrivesOnce) {
  ASSERT_TRUE(F().LoadScene("Jump.txt", false));
  GameObject* jumper = F().liveObjects.at(0);
  ASSERT_EQ(Handler(jumper).receivers.size(), 1u);
  EXPECT_EQ(Handler(jumper).receivers[0]->target, jumper->behaviours.at("EnemyBehaviour"));
  EventManager::Dispatch();  // nothing posted: nothing called
  EXPECT_FLOAT_EQ(Body(jumper).velocity.y, 0.0f);
  EventSender& sender = *Handler(jumper).senders.at(0);
  // Two posts before one Dispatch count as one, so the velocity grows by a single jump.
  sender.Send();
  sender.Send();
  EventManager::Dispatch();
  // One jump adds 200 divided by the mass of 4, times the frame time: 50 * dt.
  const float once = 200.0f / 4.0f * GameTime.dt;
  EXPECT_FLOAT_EQ(Body(jumper).velocity.y, once);
  // Dispatch has emptied the queue, so the same sender can post again and a second jump is added
  // to the first.
  sender.Send();
  EventManager::Dispatch();
  EXPECT_FLOAT_EQ(Body(jumper).velocity.y, 2 * once);
}

TEST_F(EventTest, OnlyTheSceneReaderBindsAndDestroyedHandlersLeaveTheManager) {
  GameObject* made = F().Instantiate("Jumper");
  // Instantiate copies the receiver but leaves it without a target and out of the manager.
  EXPECT_EQ(Handler(made).receivers.at(0)->target, nullptr);
  EXPECT_TRUE(EventManager::Instance().receivers.empty());
  ASSERT_TRUE(F().LoadScene("Jump.txt", false));  // destroys `made`
  GameObject* jumper = F().liveObjects.at(0);
  GameObject* copy = F().InstantiateCopy(*jumper);
  EXPECT_NE(Handler(copy).receivers[0], Handler(jumper).receivers[0]);  // its own receiver, unregistered
  EXPECT_EQ(EventManager::Instance().receivers.at("Hop").size(), 1u);
  // Left undispatched on purpose: destroying the handlers must also remove messages that are still
  // waiting.
  Handler(copy).senders.at(0)->Send();
  // Inactive objects are destroyed in the next Update, which takes their handlers with them.
  copy->m_IsActive = 0;
  jumper->m_IsActive = 0;
  F().Update(kFrameSeconds);
  EXPECT_TRUE(F().liveObjects.empty());
  EXPECT_TRUE(EventManager::Instance().receivers.empty());
  EXPECT_TRUE(EventManager::Instance().posted.empty());
  EventManager::Dispatch();  // reaches no destroyed behaviour
}

TEST_F(EventTest, BlockRoundTripsAndPairsAreTakenByPosition) {
  EventHandler handler;
  // The keys are ignored and the values are taken in order, so M becomes the function name
  // although it is labelled msgName.
  handler.Deserialize("Receiver", "Receiver: {msgName: M, functionName: F, monoName: B}");
  // Numeric fields are written back sorted by name, and the first of two equal names wins: a stays
  // 7, not 9.
  handler.Deserialize("Sender", "Sender: {msgType: 1, msgName: Ping, z: 2, a: 7, a: 9}");
  handler.Deserialize("Sender", "Sender: {msgType: 0, msgName: Text, word: hello}");
  ASSERT_EQ(handler.receivers.size(), 1u);
  EXPECT_EQ(handler.receivers[0]->fnName, "M");
  EXPECT_EQ(handler.receivers[0]->monoName, "F");
  EXPECT_EQ(handler.receivers[0]->msgName, "B");
  std::ostringstream out;
  handler.Serialize(out);
  const std::string expected =
      "---\nEventHandler:\nReceiver: {functionName: M, monoName: F, msgName: B}\n"
      "Sender: {msgType: 1, msgName: Ping, a: 7, z: 2}\nSender: {msgType: 0, msgName: Text, word: hello}\n";
  EXPECT_EQ(out.str(), expected);
  std::unique_ptr<EventHandler> clone(handler.Clone());
  std::ostringstream again;
  clone->Serialize(again);
  EXPECT_EQ(again.str(), expected);
  // The clone owns a message of its own, with equal contents.
  EXPECT_NE(clone->senders[0]->message, handler.senders[0]->message);
}

TEST_F(EventTest, MalformedLinesAreRejectedWithTheirLine) {
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"Receiver: {functionName: Jump, monoName: EnemyBehaviour}", "line 3: a Receiver line needs three pairs"},
      {"Receiver: Jump", "line 3: a Receiver line needs three pairs"},
      {"Sender: {msgType: 1}", "line 3: a Sender line needs at least"},
      {"Sender: {msgType: 7, msgName: Hop}", "line 3: unknown message type 7"},
      {"Sender: {msgType: x, msgName: Hop}", "line 3: \"msgType\" expects an integer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The log is shared, so it is cleared to keep a report from an earlier case from satisfying
    // this one.
    LogWindow::Instance().Clear();
    const std::string text = std::string(c.line) + "\n";
    ReadScope scope("Events.PREFAB");
    // Two lines count as already read, so the line under test is number 3 in the report.
    TextLines in(text, 2);  // after "---" and "EventHandler:"
    std::unique_ptr<Component> block(ReadComponentBlock(F(), in, "EventHandler:"));
    // A bad line costs only itself: the block is still returned, here with nothing in it.
    ASSERT_NE(block, nullptr);
    auto* handler = dynamic_cast<EventHandler*>(block.get());
    EXPECT_TRUE(handler->receivers.empty());
    EXPECT_TRUE(handler->senders.empty());
    EXPECT_TRUE(LogHas(std::string("Events.PREFAB, ") + c.message)) << LogWindow::Instance().Text();
  }
}

TEST_F(EventTest, EnemyBehaviourSteersSpawnsAndBindsByName) {
  GameObject* jumper = F().Instantiate("Jumper");
  auto* enemy = static_cast<EnemyBehaviour*>(jumper->behaviours.at("EnemyBehaviour"));
  EXPECT_FLOAT_EQ(enemy->Param("time"), 1.0f);
  EXPECT_FLOAT_EQ(enemy->Param("time2"), 2.0f);
  // An unknown function name throws and adds no receiver; the count of 2 below is the prefab's own
  // plus the successful bind.
  EXPECT_THROW(enemy->BindReceiver("Hop", "Fly"), std::out_of_range);
  enemy->BindReceiver("Hop", "Jump");
  EXPECT_EQ(Handler(jumper).receivers.size(), 2u);
  // One entry only, because the receiver that came with the prefab was never registered.
  EXPECT_EQ(EventManager::Instance().receivers.at("Hop").size(), 1u);
  Body(jumper).velocity.x = 3.0f;
  // A high timer alone spawns nothing; with the axes at 0 the object count stays at 1.
  enemy->spawnTimer = 2.5f;
  enemy->Update();  // no window: every axis reads 0
  EXPECT_FLOAT_EQ(Body(jumper).velocity.x, 0.0f);
  EXPECT_EQ(F().liveObjects.size(), 1u);
  GameObject* bare = F().Instantiate("Crate");
  // Built by hand because the Crate of this fixture has no Rigidbody2D, which Update reports by
  // throwing.
  auto* lonely = static_cast<EnemyBehaviour*>(F().behaviourPrototypes.at("EnemyBehaviour")->Clone());
  lonely->owner = bare;
  bare->behaviours["EnemyBehaviour"] = lonely;
  EXPECT_THROW(lonely->Update(), ErrorLog);  // no body
}

class EnemyInGame : public testing_support::GameFixture {};

// The real frame with scripted keys: "Horizontal" steers at 10 units per
// second and "Fire2" spawns one "Crate" at (0, 3) per spawn interval.
TEST_F(EnemyInGame, SteersWithHorizontalAndSpawnsCratesWithFire2) {
  ASSERT_EQ(Start(), 0);
  Factory& f = *FactoryInstance;
  ReadText(f, "Prefab:\n---\nGameObject:\nm_Name: Walker\nm_IsActive: 1\n---\nTransform:\n---\nRigidbody2D:\n"
              "---\nAudioSource:\n---\nMonoBehaviour:\nWalker| EnemyBehaviour:\n");
  GameObject* walker = f.Instantiate("Walker");
  // The start scene may hold crates already, so spawns are counted from this number.
  const int crates = static_cast<int>(FindObjectsByName("Crate").size());
  Platform().KeyDownAt(0, 39);  // right
  Platform().KeyDownAt(0, 79);  // o: Fire2
  // 2.5 s: one spawn after the first 2 s. A crate falls once made, so its
  // place is read on the frame it appears.
  int spawnFrame = -1;
  // 150 frames at 60 per second make 2.5 s. The keys are never released, so both axes stay held
  // throughout.
  for (int frame = 0; frame < 150; ++frame) {
    RunFrames(1);
    const auto now = FindObjectsByName("Crate");
    if (spawnFrame < 0 && static_cast<int>(now.size()) == crates + 1) {
      spawnFrame = frame;
      EXPECT_FLOAT_EQ(now.back()->transform->position.x, 0.0f);
      EXPECT_NEAR(now.back()->transform->position.y, 3.0f, 0.01f);
    }
  }
  // Two seconds are 120 frames, so index 119 is the earliest. The check also fails if no crate
  // appeared, as the index is then still -1.
  EXPECT_GE(spawnFrame, 119);
  EXPECT_FLOAT_EQ(walker->rigidBody->velocity.x, 10.0f);
  ASSERT_EQ(static_cast<int>(FindObjectsByName("Crate").size()), crates + 1);
}

}  // namespace
