/*
 * Runs one crowd member from waiting ally to runner to casualty, with the state machine calling
 * the X_Start, X_Update and X_End style methods. Play events set `inPlay`, which lets a waiting
 * ally join once its opponents are dead. While Saved, the fixed step aims, shoots and sweeps for
 * contacts, and the late update places the member on the controller's trail. A fatal contact goes
 * through Die() to Killed, where the controller is told. Tweens run beside the states and feed
 * them through `inLineStickFactor` and `canShoot`.
 */
#include "run/crowd/PlayerVisual.h"

#include <cmath>

#include "core/EventBus.h"
#include "game/Game.h"
#include "game/Setting.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"
#include "platform/spline/Spline.h"
#include "platform/tween/Tweens.h"
#include "presentation/NimbTime.h"
#include "run/combat/BulletManager.h"
#include "run/combat/Interactable.h"
#include "run/combat/InteractableOpponent.h"
#include "run/combat/Opponent.h"
#include "run/crowd/PlayerController.h"
#include "run/crowd/PlayerFollowCamera.h"
#include "run/flow/LevelSceneBase.h"
#include "run/flow/RunLevel.h"
#include "services/GameSounds.h"

namespace Gravik::Games {

GRAVIK_REGISTER(PlayerVisual)

using BrelkTools::Core::DesignPatterns::EventBus;
using Levels::LevelSceneBase;
using Platform::Log;
using Platform::Quat;
using Platform::Vec3;

namespace {
// Serves both as the smallest movement that counts and as the cast length used in its place.
constexpr float minSweepLength = 0.01f;
const Vec3 worldForward{0, 0, 1};
const Vec3 worldRight{1, 0, 0};
const Vec3 worldUp{0, 1, 0};

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The shortest rotation turning unit vector `from` onto unit vector `to` (half
// a turn about world up when they are opposite).
Quat FromToRotation(const Vec3& from, const Vec3& to) {
    // The scalar 1 + dot with the cross product as vector part is, once normalised, the half-angle
    // quaternion. From +Z to +X: d = 0 and c = (0, 1, 0), so (1, 0, 1, 0) normalised is 90 degrees
    // about up.
    float d = glm::dot(from, to);
    // Opposite vectors make both 1 + d and the cross product vanish, leaving no axis to normalise,
    // so one is chosen.
    if (d < -1 + 1e-6f) return Platform::Math::AngleAxis(180, worldUp);
    Vec3 c = glm::cross(from, to);
    return Platform::Math::SafeNormalize(Quat(1 + d, c.x, c.y, c.z));
}
} // namespace

// Outro has no methods here and Killed only a start, so once a member leaves Saved nothing in this
// class shoots, sweeps or places it on the trail any more.
void PlayerVisual::DeclareStateMethods(NimbKit::StateMethods<PlayerVisual>& methods) {
    GRAVIK_STATE_METHOD(methods, PlayerVisual, InDanger_Start);
    GRAVIK_STATE_METHOD(methods, PlayerVisual, InDanger_Update);
    GRAVIK_STATE_METHOD(methods, PlayerVisual, InDanger_End);
    GRAVIK_STATE_METHOD(methods, PlayerVisual, Saved_Start);
    GRAVIK_STATE_METHOD(methods, PlayerVisual, Saved_FixedUpdate);
    GRAVIK_STATE_METHOD(methods, PlayerVisual, Saved_LateUpdate);
    GRAVIK_STATE_METHOD(methods, PlayerVisual, Saved_End);
    GRAVIK_STATE_METHOD(methods, PlayerVisual, Killed_Start);
}

void PlayerVisual::Awake() {
    Platform::Behaviour::Awake();
    // Everything is hidden before the machine exists, because the start method of the initial
    // state may show the bubble and marker or the gun again.
    if (Utils::Bubble* b = bubble.Get()) b->Hide(0);
    ShowGun(false);
    if (Platform::GameObject* marker = saveMarker.Get()) marker->SetActive(false);
    CheckColorable(bodyColorableRenderer, "bodyColorableRenderer");
    CheckColorable(bodyColorableRendererShadow, "bodyColorableRendererShadow");
    CheckColorable(bodyColorableRendererRim, "bodyColorableRendererRim");
    for (std::size_t i = 0; i < linkedOpponents.size(); ++i)
        if (!linkedOpponents[i])
            Log::Warning("PlayerVisual {}: linkedOpponents entry {} is not assigned; "
                         "it is skipped",
                         GetGameObject().Name(), i);
    stateMachine = std::make_unique<StateMachineType>(this, initialState);
    EventBus::Get<LevelSceneBase::OnPlayStartEventBusAction>().AddListener(this, &PlayerVisual::OnPlayStart);
    EventBus::Get<LevelSceneBase::OnPlayEndEventBusAction>().AddListener(this, &PlayerVisual::OnPlayEnd);
}

void PlayerVisual::OnDestroy() {
    // The bus was given this object's pointer in Awake(), so both listeners have to be gone before
    // the member is.
    EventBus::Get<LevelSceneBase::OnPlayStartEventBusAction>().RemoveListener(this,
                                                                              &PlayerVisual::OnPlayStart);
    EventBus::Get<LevelSceneBase::OnPlayEndEventBusAction>().RemoveListener(this, &PlayerVisual::OnPlayEnd);
    if (stateMachine) stateMachine->Destroy();
    stateMachine.reset();
    smoothTween.Kill();
    notShootTween.Kill();
    deathColorTween.Kill();
    Platform::Behaviour::OnDestroy();
}

bool PlayerVisual::CheckColorable(const Utils::ColorableRenderer& colorable, const char* field) {
    if (!colorable.IsEmpty()) return true;
    // One flag covers all three colour helpers: after the first empty one is logged, the others
    // stay silent.
    if (!reportedEmptyColorable) {
        reportedEmptyColorable = true;
        Log::Warning("PlayerVisual {}: {} has no usable entry; its death colour is skipped",
                     GetGameObject().Name(), field);
    }
    return false;
}

PlayerVisual::States PlayerVisual::State() const {
    return stateMachine ? stateMachine->State() : initialState;
}

PlayerController* PlayerVisual::Controller() const {
    return playerController.Get();
}

void PlayerVisual::SetState(States value) {
    if (stateMachine) stateMachine->SetState(value);
}

Levels::LevelSceneBase* PlayerVisual::OwnLevel() const {
    if (auto* level = GetGameObject().GetComponentInParent<LevelSceneBase>(true)) return level;
    return Levels::RunLevel::SceneOf(Levels::RunLevel::Running());
}

PlayerController* PlayerVisual::LevelController() const {
    // A controller already assigned wins; the level lookup serves an ally that has none yet.
    if (PlayerController* controller = playerController.Get()) return controller;
    Levels::RunLevel* level = Levels::RunLevel::Of(GetGameObject());
    return level ? level->PlayerController() : nullptr;
}

void PlayerVisual::OnPlayStart() {
    // The bus is shared by every level alive: only this member's level counts.
    LevelSceneBase* level = OwnLevel();
    if (!LevelSceneBase::RaisedBy(level)) return;
    // The event counts only if the level's state agrees with it; OnPlayEnd() applies the opposite
    // test. Without a level, RaisedBy() alone decides.
    if (level && level->State() != LevelSceneBase::States::Play) return;
    inPlay = true;
}

void PlayerVisual::OnPlayEnd() {
    LevelSceneBase* level = OwnLevel();
    if (!LevelSceneBase::RaisedBy(level)) return;
    if (level && level->State() == LevelSceneBase::States::Play) return;
    inPlay = false;
}

void PlayerVisual::SetInline(PlayerController* controller, int index) {
    playerController = controller;
    inLineIndex = index;
}

void PlayerVisual::SetAiming(bool value) {
    if (PlayerVisualAnimator* a = playerVisualAnimator.Get()) a->SetShootPosition(value);
}

void PlayerVisual::ShowGun(bool value) {
    if (Platform::GameObject* gun = gunGameObject.Get()) gun->SetActive(value);
}

// InDanger
// ----------------------------------------------------------------------------------

void PlayerVisual::InDanger_Start() {
    if (Utils::Bubble* b = bubble.Get()) b->Show(0.25f);
    if (Platform::Animator* a = animator.Get()) a->SetTrigger("Help");
    if (Platform::GameObject* marker = saveMarker.Get()) marker->SetActive(true);
}

void PlayerVisual::InDanger_Update() {
    if (!inPlay) return;
    // Unassigned entries count as dead. An empty list therefore gives 0, and the ally joins on its
    // first update in play.
    int alive = 0;
    for (auto& opponent : linkedOpponents)
        if (Opponents::Opponent* o = opponent.Get())
            if (o->State() != Opponents::Opponent::States::Dead) ++alive;
    if (alive > 0) return;
    PlayerController* controller = LevelController();
    if (!controller) {
        Log::Warning("PlayerVisual {}: no player controller to join", GetGameObject().Name());
        // Stops the polling, so the warning appears once per play start instead of on every
        // update.
        inPlay = false;
        return;
    }
    controller->PlayerVisualJoin(*this);
    Gravik::Audio::GameSounds::Play(Gravik::Audio::GameSound::Join);
    // The side of the offset depends on `inLineIndex`, so it is picked only after the controller
    // has handled the join.
    UpdateRandomXPosition();
    // A small pop as it joins: the figure swells and springs back to its size.
    if (Platform::Transform* rig = GetTransform().Find("Rig")) {
        // The size is read before the tween touches it, since it is also the end value. A rig of
        // scale 1 starts at 1.35, dips slightly below 1 through the OutBack overshoot and settles
        // at 1.
        const Vec3 size = rig->LocalScale();
        Platform::Tweens::Scale(*rig, size, joinPopDuration)
            .From(size * joinPopScale)
            .SetEase(Platform::Ease::OutBack)
            .SetLink(GetGameObject());
    }
}

void PlayerVisual::InDanger_End() {
    if (Utils::Bubble* b = bubble.Get()) b->Hide(0.25f);
    if (Platform::GameObject* marker = saveMarker.Get()) marker->SetActive(false);
}

// Saved
// ---------------------------------------------------------------------------------------

void PlayerVisual::Saved_Start() {
    // Without this the first sweep would start from a stale position, such as the origin, and
    // touch whatever lies between.
    previousPosition = GetTransform().Position();
    if (Platform::Animator* a = animator.Get()) {
        a->SetTrigger("Move");
        a->SetFloat("Speed", 1);
    }
    ShowGun(true);
}

void PlayerVisual::Saved_FixedUpdate() {
    // The muzzle is straightened first because Shoot() converts the shoot points through it. The
    // sweep comes last, so a member that dies in this step has still fired its volley.
    UpdateShootForward();
    Shoot();
    ContactSweep();
}

void PlayerVisual::Shoot() {
    PlayerController* controller = playerController.Get();
    if (!(controller && controller->FingerOnScreen() && canShoot)) {
        SetAiming(false);
        return;
    }
    SetAiming(true);
    PlayerPowers::PlayerPowerShoot* power = playerPowerShoot.Get();
    if (!power) return;
    float now = NimbTime::CurrentFixed();
    // `lastShootAt` starts at minus infinity, so the first volley leaves at once. Later ones wait
    // for the first fixed step at or past the interval: with 0.25 s and 0.02 s steps that is 0.26
    // s after the previous volley. Missed time is not made up.
    if (now - lastShootAt < power->ShootEvery()) return;
    lastShootAt = now;
    if (Platform::ParticleSystem* particle = shootParticle.Get()) particle->Play();
    // The interval is already spent and the particle played by now; without a bullet manager only
    // the bullets and the sound are left out.
    auto* bullets = Bullets::BulletManager::Instance();
    if (!bullets) return;
    Platform::Transform* muzzle = shootTransform.Get();
    for (const Vec3& point : power->ShootPositions()) {
        // Without a muzzle the points are taken in the member's own frame, which turns with the
        // trail. The bullets get the identity rotation in both cases.
        Vec3 world = muzzle ? muzzle->TransformPoint(point) : GetTransform().TransformPoint(point);
        bullets->Shoot(power->BulletType(), world, Quat(1, 0, 0, 0));
    }
    Gravik::Audio::GameSounds::Play(Gravik::Audio::GameSound::Shoot);
}

// Casts along the whole path since the last fixed step, so a fast member does not skip over thin
// objects between two positions.
void PlayerVisual::ContactSweep() {
    Vec3 a = previousPosition;
    Vec3 b = GetTransform().Position();
    // Stored before the early return, so a non-finite position does not stick: the step that
    // starts from it is skipped, and the next one has a finite start again if the member has
    // recovered.
    previousPosition = b;
    Vec3 movement = b - a;
    float m = glm::length(movement);
    Vec3 direction = worldForward;
    float length = minSweepLength;
    // A move of 0.12 casts 0.12 along the movement. A move of 0.004, or a non-finite one, keeps
    // the default of 0.01 along world forward, so a standing member still detects contacts.
    if (std::isfinite(m) && m > minSweepLength) {
        direction = movement / m;
        length = m;
    }
    if (!Finite(a)) return;
    auto& world = Platform::PhysicsWorld::Current();
    int count =
        world.SphereCastNonAlloc(a, interactableRadius, direction, hits, length, interactablelayerMask);
    bool killedHere = false;
    for (int i = 0; i < count; ++i) {
        // The goal starting the outro ends this member's run: what it touched after that is not
        // its business any more. A member killed in this step still explodes every other
        // opponent it ran into, but reaches nothing else (a dead member never gets to the goal).
        if (State() != States::Saved && !(killedHere && State() == States::Killed)) break;
        Platform::GameObject* object = hits[i].GetGameObject();
        if (!object) continue;
        // The collider that was hit may sit on a child of the interactable.
        auto* interactable = object->GetComponentInParent<Interactables::Interactable>();
        if (!interactable) continue;
        bool opponent = interactable->InteractableType() == Interactables::InteractableTypes::Opponent;
        // For hits in the order opponent, pickup, opponent, the first kills the member, the pickup
        // is skipped and the last is still interacted with.
        if (killedHere && !opponent) continue;
        interactable->Interact();
        if (!opponent) continue;
        // Each touch plays the fall and the darkening again; the state changes to Killed once.
        Die(interactable->GetTransform().Position());
        killedHere = true;
    }
}

void PlayerVisual::Die(const Vec3& from) {
    Vec3 away = GetTransform().Position() - from;
    away.y = 0;
    away = Platform::Math::SafeNormalize(away, Vec3(0, 0, -1));
    // With the rotation reset, world x and z are also the figure's own sideways and forward axes,
    // as the fall parameters need. An opponent straight ahead gives away = (0, 0, -1), a fall
    // backwards.
    GetTransform().SetRotation(Quat(1, 0, 0, 0));
    if (Platform::Animator* a = animator.Get()) {
        a->SetFloat("FallDirectionX", away.x);
        a->SetFloat("FallDirectionY", away.z);
        a->SetTrigger("Fall");
    }

    // Black over half a second applies when there is no game instance or no setting.
    Platform::Color deathColor = Platform::Color::Black();
    Platform::Color deathColorShadow = Platform::Color::Black();
    Platform::Color deathColorRim = Platform::Color::Black();
    float duration = 0.5f;
    if (auto* game = NimbGame::Games::Game::Instance())
        if (const NimbGame::Games::Setting* setting = game->GetSetting()) {
            deathColor = setting->DeathColor();
            deathColorShadow = setting->DeathColorShadow();
            deathColorRim = setting->DeathColorRim();
            duration = setting->DeathColorDuration();
        }
    bool body = !bodyColorableRenderer.IsEmpty();
    bool shadow = !bodyColorableRendererShadow.IsEmpty();
    bool rim = !bodyColorableRendererRim.IsEmpty();
    if (body || shadow || rim) {
        // The fade starts from the present colours, so a second touch during a fade continues from
        // the shade already reached.
        Platform::Color from0 = bodyColorableRenderer.FirstColor();
        Platform::Color from1 = bodyColorableRendererShadow.FirstColor();
        Platform::Color from2 = bodyColorableRendererRim.FirstColor();
        deathColorTween.Kill();
        // The callback holds a reference that it checks on each tick, not a bare `this`, so a tick
        // after the member is gone does nothing. The other tweens here do the same.
        Platform::Ref<PlayerVisual> self(this);
        deathColorTween =
            Platform::Tweens::Value(
                0.0f, 1.0f, std::isfinite(duration) ? std::max(duration, 0.0f) : 0.0f,
                [self, from0, from1, from2, deathColor, deathColorShadow, deathColorRim](float t) {
                    PlayerVisual* v = self.Get();
                    if (!v) return;
                    v->bodyColorableRenderer.SetColor(Platform::Color::Lerp(from0, deathColor, t));
                    v->bodyColorableRendererShadow.SetColor(
                        Platform::Color::Lerp(from1, deathColorShadow, t));
                    v->bodyColorableRendererRim.SetColor(Platform::Color::Lerp(from2, deathColorRim, t));
                })
                .SetLink(this);
    }
    SetState(States::Killed);
}

void PlayerVisual::Saved_LateUpdate() {
    // The in-line place is computed anew each frame, so a glide closes in on a moving target. From
    // z = 0 with k = 0.5 and the place at z = 10 the member stands at 5; with k = 0.6 and the
    // place at 11 it stands at 6.6.
    GetPositionAndForward(bPosition, bForward);
    Platform::Transform& t = GetTransform();
    if (inLineStickFactor == 1.0f) {
        t.SetPositionAndRotation(bPosition, Platform::Math::LookRotation(bForward, worldUp));
        return;
    }
    float k = Platform::Math::Clamp01(inLineStickFactor);
    Vec3 position = startPosition + (bPosition - startPosition) * k;
    // During a glide the member faces its place in the line, not along the trail.
    t.SetPositionAndRotation(position, Platform::Math::LookRotation(bPosition - position, worldUp));
}

void PlayerVisual::Saved_End() {
    ShowGun(false);
    // Shoot() no longer runs outside Saved, so the aiming pose has to be dropped here.
    SetAiming(false);
}

// Killed
// --------------------------------------------------------------------------------------

void PlayerVisual::Killed_Start() {
    if (PlayerController* controller = playerController.Get()) controller->PlayerVisualLeave(*this);
}

// Operations
// ----------------------------------------------------------------------------------

void PlayerVisual::GetPositionAndForward(Vec3& position, Vec3& forward) {
    PlayerController* controller = playerController.Get();
    Platform::Spline* trail = controller ? controller->PlayerControllerSpline() : nullptr;
    if (!trail) {
        // The lateral offset is left out here on purpose of stability: Saved_LateUpdate() writes
        // this position back, so adding it would push the member sideways every frame.
        position = GetTransform().Position();
        forward = worldForward;
        bsplineRotation = Quat(1, 0, 0, 0);
        return;
    }
    // Distances run back from the trail's end, where index 0 stands. With length 12, spacing 0.5
    // and index 4 the member is at 12 - 2 = 10.
    float d = trail->Length() - controller->DistanceBetweenPlayer() * static_cast<float>(inLineIndex);
    float t = trail->DistanceToParameter(d);
    Vec3 localPosition, localTangent;
    trail->Evaluate(t, localPosition, localTangent);
    Platform::Transform& frame = trail->GetTransform();
    position = frame.TransformPoint(localPosition);
    forward = frame.TransformDirection(localTangent);
    if (!Finite(forward) || glm::dot(forward, forward) < 1e-12f) forward = worldForward;
    forward = Platform::Math::SafeNormalize(forward, worldForward);
    bsplineRotation = FromToRotation(worldForward, forward);
    // The offset follows the rotated right axis, so it stays across the trail in bends. Where the
    // trail runs along +X, right is -Z, and an offset of 0.2 moves the member to z - 0.2.
    position += (bsplineRotation * worldRight) * randomXPosition;
}

void PlayerVisual::SmoothToInLinePosition(float duration) {
    // Taking the present position lets a glide that replaces another start where the member is,
    // without a jump.
    startPosition = GetTransform().Position();
    startForward = GetTransform().Forward();
    smoothTween.Kill();
    // Written as a negated test so that NaN and infinity also count as "at once".
    if (!(std::isfinite(duration) && duration > 0)) {
        inLineStickFactor = 1;
        return;
    }
    // Reset before the tween's first tick; a late update in between would otherwise still use the
    // old factor and jump to the place.
    inLineStickFactor = 0;
    Platform::Ref<PlayerVisual> self(this);
    smoothTween = Platform::Tweens::Value(0.0f, 1.0f, duration,
                                          [self](float value) {
                                              if (PlayerVisual* v = self.Get()) v->inLineStickFactor = value;
                                          })
                      .SetEase(Platform::Ease::Linear)
                      .SetLink(this);
}

void PlayerVisual::NotShootDuring(float duration) {
    canShoot = false;
    // Otherwise the older call would lift the ban early. The latest call wins even if it is
    // shorter: 2 s, then 1 s requested after 0.5 s, ends 1.5 s after the first call.
    notShootTween.Kill();
    Platform::Ref<PlayerVisual> self(this);
    notShootTween = Platform::Tweens::DelayedCall(
                        std::isfinite(duration) ? std::max(duration, 0.0f) : 0.0f,
                        [self] {
                            if (PlayerVisual* v = self.Get()) v->canShoot = true;
                        },
                        true)
                        .SetLink(this);
}

void PlayerVisual::UpdateRandomXPosition() {
    if (inLineIndex == 0) {
        randomXPosition = 0;
        return;
    }
    // With the default range, index 3 gets 0 to 0.25 and index 4 gets -0.25 to 0.
    float magnitude = randomXPositionRange.Random();
    randomXPosition = (inLineIndex % 2 == 1) ? magnitude : -magnitude;
}

void PlayerVisual::SaveOutroDistance() {
    PlayerController* controller = playerController.Get();
    Platform::Spline* trail = controller ? controller->PlayerControllerSpline() : nullptr;
    if (!trail) {
        outroDistance = 0;
        return;
    }
    // A snapshot of the distance GetPositionAndForward() works out live; the two formulas must
    // stay the same. Later changes of the trail or index do not alter it.
    outroDistance = trail->Length() - controller->DistanceBetweenPlayer() * static_cast<float>(inLineIndex);
}

void PlayerVisual::UpdateShootForward() {
    // The member's own rotation changes with the trail, so this is repeated on every fixed step of
    // Saved.
    if (Platform::Transform* muzzle = shootTransform.Get()) muzzle->SetRotation(Quat(1, 0, 0, 0));
}

// The join of InDanger_Update() without its conditions: neither play nor living opponents are
// checked, and there is no sound or pop.
void PlayerVisual::JoinDebug() {
    PlayerController* controller = LevelController();
    if (!controller) {
        Log::Warning("PlayerVisual {}: no player controller to join", GetGameObject().Name());
        return;
    }
    controller->PlayerVisualJoin(*this);
    UpdateRandomXPosition();
}

} // namespace Gravik::Games
