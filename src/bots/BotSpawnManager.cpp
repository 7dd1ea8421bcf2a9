/*
 * Spawns bots at one point at random intervals, up to a limit, and dresses each at random.
 * SpawnRoutine calls SpawnBot, which creates the bot from the template, picks one piece per outfit
 * category, attaches a BotAI and chooses pets. currentBots links the two ends of a bot's life:
 * SpawnBot raises it, and the callback given to BotAI lowers it through HandleBotDestroyed, which
 * frees a place for the next attempt.
 */
#include "bots/BotSpawnManager.h"

#include <algorithm>

#include "bots/BotAI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/render/MeshRenderer.h"

namespace sky {
namespace {
constexpr float kEmptyChance = 0.2f;  // an optional category stays empty this often
constexpr int kAllPets = 4;

std::vector<Color> DefaultHairColors() {
    const float rgb[][3] = {
        {1, 0, 0},       {0, 1, 0},      {0, 0, 1},        {1, 1, 0},       {1, 0, 1},        {0, 1, 1},
        {1, 0.5f, 0},    {0.5f, 0, 1},   {1, 0, 0.5f},     {0, 1, 0.5f},    {0.8f, 0.4f, 0},  {0.6f, 0, 0},
        {0.9f, 0.75f, 0.1f}, {0.7f, 0, 1}, {0, 0.5f, 1},   {0.5f, 1, 0},    {1, 0.3f, 0.3f},  {0.6f, 0.3f, 0.1f},
        {0.9f, 0.5f, 0.7f}, {0.3f, 0.7f, 0.9f}, {1, 0.8f, 0.6f}, {0.6f, 0.2f, 0.4f}, {0, 0.4f, 0.2f},
        {0.9f, 0.1f, 0.1f}, {0.1f, 0.1f, 0.9f}, {1, 0.4f, 0.7f}, {0.5f, 0.2f, 0}, {0.9f, 0.9f, 0.5f},
        {0.4f, 0, 0.4f}, {0, 0.8f, 0.4f}, {0.8f, 1, 0},     {0.8f, 0, 0.4f},
    };
    std::vector<Color> colors;
    // The table holds red, green and blue only; alpha is fixed at 1 for every colour.
    for (const auto& c : rgb) colors.emplace_back(c[0], c[1], c[2], 1.0f);
    return colors;
}
}  // namespace

BotSpawnManager::BotSpawnManager() : hairColors(DefaultHairColors()) {}

void BotSpawnManager::Start() {
    // Keeps the bounds ordered for the random draw. A minimum of 10 with a maximum of 5 becomes 5
    // and 5, a constant interval.
    if (minSpawnInterval > maxSpawnInterval) {
        Log::Warning("minSpawnInterval больше, чем maxSpawnInterval. Устанавливаем minSpawnInterval равным maxSpawnInterval.");
        minSpawnInterval = maxSpawnInterval;
    }
    StartRoutine(SpawnRoutine());
}

Routine BotSpawnManager::SpawnRoutine() {
    while (true) {
        // The first bot comes at once, before any wait. The loop keeps running at the limit, where
        // SpawnBot just returns, so spawning resumes by itself once a place is free.
        SpawnBot();
        co_await WaitSeconds(world().random.Range(minSpawnInterval, maxSpawnInterval));
    }
}

void BotSpawnManager::SpawnBot() {
    if (currentBots >= maxBots) return;
    if (!botPrefab) {
        Log::Error("BotSpawnManager: шаблон бота (botPrefab) не назначен!");
        return;
    }
    Transform* point = teleportPoint.Get();
    if (!point) {
        Log::Error("Teleport Point не назначен в BotSpawnManager!");
        return;
    }
    GameObject* bot = world().Instantiate(botPrefab, point->position(), Quat(1, 0, 0, 0));
    if (!bot) return;
    // Counted as soon as the bot exists; the failure branch below must take it back.
    ++currentBots;
    GameObject* characters = bot->FindChild("Characters");
    if (!characters) {
        Log::Error("BotSpawnManager: в шаблоне бота нет папки \"Characters\"!");
        // No BotAI is attached yet, so no callback will report this bot's end and the count is
        // lowered by hand.
        world().Destroy(bot);
        --currentBots;
        return;
    }
    // Counts only bots that got past the checks, and never goes down, unlike currentBots.
    ++spawned_;
    EnableRandomChild(*characters, bagPath, allowNoBag);
    EnableRandomChild(*characters, glovePath, allowNoGlove);
    EnableRandomChild(*characters, bottomPath, allowNoBottom);
    EnableRandomChild(*characters, shoesPath, allowNoShoes);
    EnableRandomChild(*characters, topPath, allowNoTop);
    EnableRandomChild(*characters, facePath, allowNoFace);
    EnableRandomChild(*characters, eyewearPath, allowNoEyewear);
    EnableRandomChild(*characters, hairPath, allowNoHair);
    // A bot can outlive the manager, so the callback holds a Ref and checks it before reporting.
    Ref<BotSpawnManager> self(this);
    bot->AddComponent<BotAI>()->onBotDestroyed = [self] {
        if (BotSpawnManager* s = self.Get()) s->HandleBotDestroyed();
    };
    HandlePets(*bot);
}

void BotSpawnManager::EnableRandomChild(GameObject& parent, const std::string& relativePath, bool allowEmpty) {
    GameObject* category = parent.Find(relativePath);
    if (!category) {
        Log::Warning("Категория по пути '" + relativePath + "' не найдена!");
        return;
    }
    const std::vector<GameObject*>& pieces = category->children();
    if (pieces.empty()) {
        Log::Warning("В категории '" + relativePath + "' нет дочерних объектов!");
        return;
    }
    // Everything is switched off first, so whatever the template had active, at most one piece is
    // showing afterwards.
    for (GameObject* piece : pieces) piece->SetActive(false);
    Random& rnd = world().random;
    // The empty draw is made only for optional categories. With four pieces, an optional category
    // stays empty with chance 0.2 and shows each piece with chance 0.8 / 4 = 0.2.
    if (allowEmpty && rnd.Value() < kEmptyChance) return;
    GameObject* chosen = pieces[static_cast<size_t>(rnd.Range(0, static_cast<int>(pieces.size())))];
    chosen->SetActive(true);
    // Only the hair category is tinted, recognised by its path. The colour is drawn once, so all
    // renderers of the chosen piece match.
    if (relativePath != hairPath || hairColors.empty()) return;
    const Color color = hairColors[static_cast<size_t>(rnd.Range(0, static_cast<int>(hairColors.size())))];
    for (MeshRenderer* r : chosen->GetComponentsInChildren<MeshRenderer>(true))
        if (r->sharedMaterial()) r->material()->SetColor(color);
}

void BotSpawnManager::HandlePets(GameObject& bot) {
    GameObject* pets = bot.Find(petsPath);
    if (!pets) {
        Log::Warning("Папка питомцев по пути '" + petsPath + "' не найдена!");
        return;
    }
    const std::vector<GameObject*>& all = pets->children();
    for (GameObject* pet : all) pet->SetActive(false);
    Random& rnd = world().random;
    // Most of the pet logic hangs on this draw: petChance is the chance of having pets at all, and
    // allPetsChance applies only within it.
    if (rnd.Value() > petChance) return;
    // The upper bound is exclusive, as in the index draws, so this gives 1, 2 or 3 pets; four come
    // only from the other branch.
    const int wanted = rnd.Value() < allPetsChance ? kAllPets : rnd.Range(1, 4);
    if (all.empty()) {
        Log::Warning("В папке питомцев нет объектов!");
        return;
    }
    // Drawing from a copy and erasing each pick means no pet is chosen twice, and the object's own
    // child list stays intact. If 4 are wanted but the folder holds 3, all 3 are shown.
    std::vector<GameObject*> hidden(all.begin(), all.end());
    const int shown = std::min(wanted, static_cast<int>(hidden.size()));
    for (int i = 0; i < shown; ++i) {
        const auto k = static_cast<size_t>(rnd.Range(0, static_cast<int>(hidden.size())));
        hidden[k]->SetActive(true);
        hidden.erase(hidden.begin() + static_cast<long>(k));
    }
}

// Never drops below 0, so an extra report cannot raise the number of bots allowed above maxBots.
void BotSpawnManager::HandleBotDestroyed() { currentBots = std::max(0, currentBots - 1); }

void BotSpawnManager::Inspect(PropertyVisitor& v) {
    v("currentBots", currentBots);
    v("maxBots", maxBots);
    v("spawned", spawned_);
}

}  // namespace sky
