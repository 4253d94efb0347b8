/*
 * Fills and lays out the level complete popup and carries out its two exits. Init reads the panel
 * switches, keeps the first reward of the set, fills the enabled panels and then picks a fixed
 * layout by which panels are on. While enabled, the popup listens for language changes, which
 * refresh the texts, and for earned videos, which raise a flag that Update turns into a wheel
 * popup. A wheel result comes back through OnWheelResult and is added to the amount on screen. The
 * exits go through the popup's transition when there is one and change scene at once when there is
 * none.
 */
#include "popups/level_complete/level_complete_popup_manager.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "economy/currency/currency_manager.h"
#include "economy/items/item_manager.h"
#include "framework/ftue/ftue_manager.h"
#include "framework/params/data_default_params_helper.h"
#include "framework/params/remote_config_params.h"
#include "framework/scene_flow/orvello_scene_manager.h"
#include "levels/level_actions_manager.h"
#include "levels/level_objectives_param_file.h"
#include "platform/core/log.h"
#include "platform/tween/element_tweens.h"
#include "platform/ui/canvas.h"
#include "presentation/language/language_action_manager.h"
#include "screens/popups/popup_template.h"

namespace Vantor::Level {

namespace {

constexpr const char* kLanguageFile = "game_screen";
// How far the reward amount slides in from.
constexpr float kAmountSlide = 135;

// A failure to read the parameters is logged and answered with a default record, in which the
// panel switches are off, so the popup still opens with its plain message layout.
LevelCompletePopupParamFile ReadPopupParams() {
    try {
        return DataDefaultParamsHelper::GetRemoteParam<LevelCompletePopupParamFile>(
            RemoteConfigParams::key_level_complete_popup_params,
            RemoteConfigParams::file_level_complete_popup_params);
    } catch (const std::exception& e) {
        engine::LogError(std::string(RemoteConfigParams::file_level_complete_popup_params) + ": " + e.what());
    }
    return {};
}

std::optional<int64_t> WholeNumber(std::string_view text) {
    // std::from_chars does not accept a leading plus, and the reward label is written with one, so
    // it is dropped first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be consumed: "+25" gives 25, while "12a", an empty text, a lone "+"
    // and a number too large for 64 bits give no value.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

void SetActive(const engine::Ref<engine::Element>& e, bool active) {
    if (e) e->SetActive(active);
}

}  // namespace

std::string RouletteMultipliersText(const LevelCompletePopupParamFile& p) {
    const int32_t m[] = {p.roulette1RewardMultiplier, p.roulette2RewardMultiplier,
                         p.roulette3RewardMultiplier, p.roulette4RewardMultiplier,
                         p.roulette5RewardMultiplier, p.roulette6RewardMultiplier,
                         p.roulette7RewardMultiplier, p.roulette8RewardMultiplier};
    // Multipliers 2, 5, 3, 10, 2, 4, 2, 8 give " x2-10". A sector left at its default of 0 counts
    // as well and pulls the lower end to 0.
    const auto [least, most] = std::minmax_element(std::begin(m), std::end(m));
    return " x" + std::to_string(*least) + "-" + std::to_string(*most);
}

// Image and label are independent: an entry that lacks one still shows the other.
void LevelCompleteObjectiveManager::Init(engine::SpritePtr texture, int64_t amount) {
    if (image) {
        image->sprite = std::move(texture);
        auto& rect = image->element().rect();
        rect.pivot = {0, 0};
        rect.Stretch();
    }
    if (amountText) amountText->SetText(std::to_string(amount));
}

// ---- Set-up ----

void LevelCompletePopupManager::OnEnable() {
    // Both handlers capture this, so the subscriptions must not outlive the popup; OnDisable drops
    // them and the next OnEnable subscribes again.
    userEarnedReward_ = RewardedVideos::RewardedVideosActionManager::UserEarnedRewardAction.Subscribe(
        [this](const RewardedVideos::RewardedVideoGO& video) { UserEarnedReward(video); });
    languageChanged_ = Language::LanguageActionManager::LanguageChanged.Subscribe([this] { RefreshTexts(); });
}

void LevelCompletePopupManager::OnDisable() {
    userEarnedReward_.Reset();
    languageChanged_.Reset();
}

void LevelCompletePopupManager::OnDestroy() {
    // The sequence moves the icon's element, so it is stopped before that element goes away with
    // the popup.
    rewardIconSeq.Kill();
}

// The order matters: the level number and the parameters are stored before RefreshTexts, which
// reads both, and the panels are switched before ApplyLayout positions them.
void LevelCompletePopupManager::Init(int32_t levelNumber, const RewardSetParam* rewardSet) {
    levelNumber_ = levelNumber;
    popupParams = ReadPopupParams();
    rewardItemParam.reset();
    // Only the first reward is kept; further ones in the set are not shown here.
    if (rewardSet && !rewardSet->rewards.empty()) rewardItemParam = rewardSet->rewards.front();
    RefreshTexts();

    // Without a reward to show, neither the reward panel nor the wheel has anything to work on.
    const bool reward = popupParams.showReward && rewardItemParam;
    const bool roulette = popupParams.useRewardRoulette && rewardItemParam;
    // Everything optional is switched off first, so a panel left on in the scene or by an earlier
    // Init shows only if the current parameters ask for it.
    SetActive(starsPanel, false);
    SetActive(objectivesPanel, false);
    SetActive(rewardPanel, false);
    SetActive(rewardButtonBg, false);
    if (popupParams.showStars) InitStarsPanel(levelNumber);
    if (popupParams.showObjectives) InitObjectivesPanel(levelNumber);
    if (reward) InitRewardPanel(*rewardItemParam);
    if (roulette) InitRewardButton();
    ApplyLayout(roulette, popupParams.showObjectives, popupParams.showStars, reward);

    gameScreenParamFile = ReadGameScreenParams();
}

// Runs on Init, after the stars are set up and on a language change, so it rebuilds the texts from
// stored state alone. A text that is not found leaves its label as it was.
void LevelCompletePopupManager::RefreshTexts() {
    const auto* language = Language::LanguageActionManager::instance;
    if (!language) return;
    if (levelText)
        if (auto text = language->getTextFormat(kLanguageFile, "levelcompletepopup.level",
                                                {std::to_string(levelNumber_)}))
            levelText->SetText(*text);
    std::string code = "levelcompletepopup.message";
    if (popupParams.showStars) {
        const auto* levels = LevelActionsManager::instance;
        int obtained = 0;
        // Each obtained star adds 1, so the sum stays within 0 to 3 and is a valid index into the
        // four messages below. Stars 0 and 2 obtained give 2, the two stars message; without a
        // level manager it is 0.
        for (int32_t i = 0; i < 3; ++i) obtained += levels && levels->IsStarObtained(levelNumber_, i);
        static constexpr const char* kStarMessages[] = {
            "levelcompletepopup.nostarsmessage", "levelcompletepopup.onestarmessage",
            "levelcompletepopup.twostarsmessage", "levelcompletepopup.threestarsmessage"};
        code = kStarMessages[obtained];
    }
    if (messageText)
        if (auto text = language->GetText(kLanguageFile, code)) messageText->SetText(*text);
}

void LevelCompletePopupManager::InitStarsPanel(int32_t levelNumber) {
    SetActive(starsPanel, true);
    const auto* levels = LevelActionsManager::instance;
    const int32_t total = levels ? levels->getTotalStars(levelNumber) : 0;
    // Places one holder and lights its filled picture if the given star was obtained. The star
    // index is passed separately because it does not always match the holder's number.
    auto show = [&](const engine::Ref<engine::Element>& holder, engine::Vec2 position, int32_t star) {
        if (!holder) return;
        holder->SetActive(true);
        holder->rect().anchoredPosition = position;
        if (engine::Element* filled = holder->child(0))
            filled->SetActive(levels && levels->IsStarObtained(levelNumber, star));
    };
    switch (total) {
        case 3:
            show(star1Bg, {-240, -100}, 0);
            show(star2Bg, {0, 0}, 1);
            show(star3Bg, {240, -100}, 2);
            break;
        case 2:
            // Two stars use the outer holders, so the second star, index 1, appears in the third
            // holder.
            show(star1Bg, {-160, -50}, 0);
            SetActive(star2Bg, false);
            show(star3Bg, {160, -50}, 1);
            break;
        case 1:
            // A single star, index 0, sits in the middle holder and the outer two are hidden.
            SetActive(star1Bg, false);
            show(star2Bg, {0, -50}, 0);
            SetActive(star3Bg, false);
            break;
        // For other totals, including 0 when there is no level manager, the holders keep the state
        // they had.
        default:
            break;
    }
    RefreshTexts();
}

// The panel is switched on before the checks below, so it stays visible but gets no entries when
// the level data, the container or the entry prefab is unavailable.
void LevelCompletePopupManager::InitObjectivesPanel(int32_t levelNumber) {
    SetActive(objectivesPanel, true);
    const auto* levels = LevelActionsManager::instance;
    if (!levels || !objectives2Panel || !levelCompleteObjectivePrefab.build) return;
    const auto level = levels->getLevelData(levelNumber);
    if (!level) return;
    const GameLevelObjectivesParamFile objectives = ReadLevelObjectivesParams();
    auto& canvas = engine::ui::CanvasSystem::Of(runtime());
    // Sprites are keyed by objective id so that each of the level's objectives finds its picture
    // directly. If an id is listed twice, the later picture replaces the earlier one.
    std::map<std::string, engine::SpritePtr> pictures;
    for (const GameLevelObjective& objective : objectives.objectives)
        pictures[objective.objectiveId] = canvas.LoadSprite(objective.texturePath);
    for (const LevelObjectiveGO& objective : level->levelObjectives) {
        auto picture = pictures.find(objective.id);
        // An objective without a configured picture or with an empty value is passed over
        // silently; a value that is present but not a whole number is logged below and skipped,
        // and the rest still appear.
        if (picture == pictures.end() || objective.value.empty()) continue;
        const auto amount = WholeNumber(objective.value);
        if (!amount) {
            engine::LogWarning("Warning: level " + std::to_string(levelNumber) + ": the objective " +
                               objective.id + " has the value \"" + objective.value +
                               "\", which is not a whole number");
            continue;
        }
        engine::Element& entry = runtime().Instantiate(levelCompleteObjectivePrefab, *objectives2Panel);
        entry.transform().localScale = {1, 1, 1};
        if (auto* manager = entry.GetComponentInChildren<LevelCompleteObjectiveManager>(true))
            manager->Init(picture->second, *amount);
    }
}

void LevelCompletePopupManager::InitRewardPanel(const RewardItemParam& reward) {
    SetActive(rewardPanel, true);
    if (rewardIcon) {
        engine::SpritePtr icon;
        if (reward.type == LevelsDefaultParamFile::RewardType::Currency) {
            if (auto* currencies = Currency::CurrencyManager::instance)
                icon = currencies->CurrencyIcon(reward.id);
        } else if (reward.type == LevelsDefaultParamFile::RewardType::Item) {
            if (auto* items = Item::ItemManager::instance) icon = items->ItemIcon(reward.id);
        }
        // A reward type other than currency or item, or a missing manager, leaves icon empty, and
        // that empty sprite is assigned too.
        rewardIcon->sprite = icon;
        engine::Element& e = rewardIcon->element();
        const float y = e.rect().anchoredPosition.y;
        // An earlier bounce is stopped first, otherwise two sequences would move the same icon.
        rewardIconSeq.Kill();
        rewardIconSeq = engine::NewSequence();
        // The bounce ends where it began: an icon resting at y 100 waits 0.6 s, rises to 130, dips
        // to 90 and settles at 100, at 0.8 s in all.
        rewardIconSeq.AppendInterval(0.6f)
            .Append(engine::DoAnchorPosY(e, y + 30, 0.075f))
            .Append(engine::DoAnchorPosY(e, y - 10, 0.1f))
            .Append(engine::DoAnchorPosY(e, y, 0.025f));
    }
    if (rewardAmountText) {
        rewardAmountText->SetText("+" + std::to_string(reward.amount));
        engine::Element& e = rewardAmountText->element();
        const float x = e.rect().anchoredPosition.x;
        // The label jumps left at once and slides back later: with a resting x of 0 it waits at
        // -135 for 0.75 s and arrives at 0.95 s, after the icon's bounce has ended.
        e.rect().anchoredPosition.x = x - kAmountSlide;
        engine::DoAnchorPosX(e, x, 0.2f).SetDelay(0.75f);
    }
}

void LevelCompletePopupManager::InitRewardButton() {
    if (rewardedVideoRewardValueText)
        rewardedVideoRewardValueText->SetText(RouletteMultipliersText(popupParams));
    // The prize wheel does not exist yet: the button stays hidden until it does.
    SetActive(rewardButtonBg, false);
}

// ---- Layouts ----

void LevelCompletePopupManager::Place(const engine::Ref<engine::Element>& panel, engine::Vec2 position) {
    if (panel) panel->rect().anchoredPosition = position;
}

void LevelCompletePopupManager::UseBackground(bool medium) {
    if (!popup) return;
    // Without a sprite for the chosen size the current picture stays, but the size below is still
    // applied.
    if (auto sprite = medium ? mediumBgSprite : smallBgSprite) popup->sprite = sprite;
    popup->element().rect().SetSize(medium ? mediumBgSize : smallBgSize);
}

// Five combinations of panels have a layout. For any other, such as stars and reward without the
// wheel, layout_ stays None and the panels keep the positions and background they had.
void LevelCompletePopupManager::ApplyLayout(bool roulette, bool objectives, bool stars, bool reward) {
    layout_ = Layout::None;
    if (!roulette && !objectives && !stars && !reward)
        setupPopupV1();
    else if (!roulette && !objectives && !stars && reward)
        setupPopupV5();
    else if (!roulette && objectives && !stars && !reward)
        setupPopupV2();
    else if (roulette && !objectives && stars && reward)
        setupPopupV3();
    else if (roulette && !objectives && !stars && reward)
        setupPopupV4();
}

// Nothing but the message is shown, so the small background is enough.
void LevelCompletePopupManager::setupPopupV1() {
    layout_ = Layout::V1;
    UseBackground(false);
    Place(characterPanel, {0, 460});
    Place(topPanel, {0, 355});
    Place(buttonsPanel, {0, -230});
    Place(messagesPanel, {0, 65});
    SetActive(messagesPanel, true);
}

// The tall background makes room for the objectives below the message.
void LevelCompletePopupManager::setupPopupV2() {
    layout_ = Layout::V2;
    UseBackground(true);
    Place(characterPanel, {0, 650});
    Place(topPanel, {0, 525});
    Place(buttonsPanel, {0, -490});
    Place(messagesPanel, {0, 330});
    Place(objectivesPanel, {0, -50});
    SetActive(messagesPanel, true);
}

// The tall background holds, from top to bottom, the message, the stars and the reward.
void LevelCompletePopupManager::setupPopupV3() {
    layout_ = Layout::V3;
    UseBackground(true);
    Place(characterPanel, {0, 650});
    Place(topPanel, {0, 525});
    Place(buttonsPanel, {0, -490});
    Place(messagesPanel, {0, 330});
    Place(starsPanel, {0, 150});
    Place(rewardPanel, {0, -270});
    SetActive(messagesPanel, true);
}

// On the small background the reward takes the middle, about where V1 puts the message, so the
// message is hidden.
void LevelCompletePopupManager::setupPopupV4() {
    layout_ = Layout::V4;
    UseBackground(false);
    Place(characterPanel, {0, 460});
    Place(topPanel, {0, 355});
    Place(buttonsPanel, {0, -230});
    Place(rewardPanel, {0, 20});
    SetActive(messagesPanel, false);
}

// Uses the same positions as V4, for a reward without the wheel, and makes sure the wheel button
// is hidden.
void LevelCompletePopupManager::setupPopupV5() {
    layout_ = Layout::V5;
    UseBackground(false);
    Place(characterPanel, {0, 460});
    Place(topPanel, {0, 355});
    Place(buttonsPanel, {0, -230});
    Place(rewardPanel, {0, 20});
    SetActive(messagesPanel, false);
    SetActive(rewardButtonBg, false);
}

// ---- The wheel ----

void LevelCompletePopupManager::UserEarnedReward(const RewardedVideos::RewardedVideoGO& videoGO) {
    // Videos can be earned for other placements, so the id has to match. An empty configured id
    // matches nothing, even a video whose own id is empty.
    if (videoGO.Id == popupParams.rewardedVideoId && !popupParams.rewardedVideoId.empty())
        showRoulette = true;
}

void LevelCompletePopupManager::Update(float) {
    // The event handler only raises the flag; the wheel is created here, on the next update, and
    // not in the middle of the notification.
    if (showRoulette) ShowRoulette();
}

void LevelCompletePopupManager::ShowRoulette() {
    // Cleared before the early returns, so one earned video leads to one attempt and a failed one
    // is not repeated on each update.
    showRoulette = false;
    // No wheel template yet: the earned video leaves the popup as it is.
    if (!wheelPopupPrefab.build || !rewardItemParam) return;
    // The wheel becomes a sibling of this popup, not its child, and without a parent there is
    // nowhere to put it.
    engine::Element* parent = element().parent();
    if (!parent) return;
    engine::Element& wheel = runtime().Instantiate(wheelPopupPrefab, *parent);
    wheel.transform().localScale = {1, 1, 1};
    if (auto* own = element().GetComponent<engine::ui::Canvas>()) {
        auto* canvas = wheel.GetComponent<engine::ui::Canvas>();
        if (!canvas) canvas = &wheel.AddComponent<engine::ui::Canvas>();
        // One step above this popup on the same layer: if the popup sorts at 5, the wheel sorts at
        // 6 and is drawn over it.
        canvas->SetSorting(own->sortingLayerName, own->sortingOrder + 1);
    }
}

void LevelCompletePopupManager::OnWheelResult(int64_t amount) {
    // The button goes first, so the wheel cannot be asked for again while the prize is being
    // added.
    SetActive(rewardButtonBg, false);
    StartRoutine(UpdateRewardPrize(amount));
}

// Runs over several frames: a pause of 1 s, a small hop of the icon, then the new total. The
// second wait of 0.2 s matches the two 0.1 s halves of the hop, so the amount changes as the icon
// lands.
engine::Routine LevelCompletePopupManager::UpdateRewardPrize(int64_t amount) {
    co_await engine::WaitSeconds(1);
    if (rewardIcon) {
        engine::Element& e = rewardIcon->element();
        const float y = e.rect().anchoredPosition.y;
        engine::NewSequence()
            .Append(engine::DoAnchorPosY(e, y + 10, 0.1f))
            .Append(engine::DoAnchorPosY(e, y, 0.1f));
    }
    co_await engine::WaitSeconds(0.2);
    if (!rewardAmountText) co_return;
    // The label itself holds the running total. With "+50" on screen and a prize of 100, it reads
    // 50 and writes "+150"; rewardItemParam keeps the original amount. Unreadable text is logged
    // and counts as 0, so only the prize is shown.
    const auto shown = WholeNumber(rewardAmountText->text());
    if (!shown)
        engine::LogWarning("Warning: the reward amount \"" + rewardAmountText->text() + "\" is not a number");
    rewardAmountText->SetText("+" + std::to_string(shown.value_or(0) + amount));
    engine::Element& e = rewardAmountText->element();
    const float x = e.rect().anchoredPosition.x;
    // The same slide as in InitRewardPanel, but without the delay, since the waits above have
    // already passed.
    e.rect().anchoredPosition.x = x - kAmountSlide;
    engine::DoAnchorPosX(e, x, 0.2f);
}

// ---- Exits ----

void LevelCompletePopupManager::PlayNextLevel() {
    // The level flow has advanced the current level already when the completed one was it.
    if (auto* levels = LevelActionsManager::instance) {
        // The selection has to move to the current level before LevelStart and the scene load
        // below, or they would run with the completed level still selected.
        levels->SetSelectedLevel(levels->getCurrLevel());
        levels->LevelStart();
    }
    OrvelloSceneManager::LevelCompleteLoadNextLevel();
}

// Static and given the runtime, so it can run from a close callback without touching the popup.
void LevelCompletePopupManager::LeaveToMap(engine::Runtime& runtime) {
    // The interstitial of gameScreenParamFile.interstitialId goes here once the ads module exists.
    if (runtime.HasScene("MenuScreen")) {
        runtime.LoadSceneAsync("MenuScreen");
        return;
    }
    // No level map yet: straight on to the next level.
    PlayNextLevel();
}

void LevelCompletePopupManager::ContinueButtonPressed() {
    // Fetched before closing: the callback captures the runtime and not this, because the popup
    // may be gone when it runs.
    engine::Runtime& rt = runtime();
    // During the first levels the next one starts at once, without the map.
    auto leave = [&rt] {
        // Evaluated when the exit runs, not when the button is pressed.
        if (FTUE::FTUEManager::IsActive()) PlayNextLevel();
        else LeaveToMap(rt);
    };
    if (!popupManager) return leave();
    popupManager->ClosePopup(leave);
}

void LevelCompletePopupManager::CloseButtonPressed() {
    engine::Runtime& rt = runtime();
    if (!popupManager) return LeaveToMap(rt);
    // Unlike continue, this exit does not ask whether the first-time experience is active and goes
    // to LeaveToMap either way.
    popupManager->ClosePopup([&rt] { LeaveToMap(rt); });
}

}  // namespace Vantor::Level
