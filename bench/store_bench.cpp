// The game reads persisted values straight from the store every time it needs them, so a
// lookup must stay cheap; serialising is the CPU part of every save.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>
#include <vector>

#include "platform/store/KeyValueStore.h"

namespace {

// About the size of the game's player data: level, coins, counters, flags per level, and
// one JSON record as a string.
platform::KeyValueStore PlayerSizedStore() {
    platform::KeyValueStore store;
    store.SetInt("CurrenLevelIndex", 42);
    store.SetInt("Coins", 123456);
    for (int i = 0; i < 100; ++i)
        store.SetInt(fmt::format("IsTutorialCompleted_{}", i), 1);
    std::string record = "{\"owned\":[";
    for (int i = 0; i < 40; ++i)
        record += fmt::format("{}{}", i ? "," : "", i);
    store.SetString("PurchasesJSON", record + "]}");
    return store;
}

void BM_StoreGetInt(benchmark::State& state) {
    const platform::KeyValueStore store = PlayerSizedStore();
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.GetInt("Coins"));
        benchmark::DoNotOptimize(store.GetInt("IsTutorialCompleted_57"));
    }
}
BENCHMARK(BM_StoreGetInt);

void BM_StoreGetString(benchmark::State& state) {
    const platform::KeyValueStore store = PlayerSizedStore();
    for (auto _ : state)
        benchmark::DoNotOptimize(store.GetString("PurchasesJSON"));
}
BENCHMARK(BM_StoreGetString);

void BM_StoreSetInt(benchmark::State& state) {
    platform::KeyValueStore store = PlayerSizedStore();
    int coins = 0;
    for (auto _ : state)
        store.SetInt("Coins", ++coins);
    benchmark::DoNotOptimize(store.GetInt("Coins"));
}
BENCHMARK(BM_StoreSetInt);

void BM_StoreToJson(benchmark::State& state) {
    const platform::KeyValueStore store = PlayerSizedStore();
    for (auto _ : state)
        benchmark::DoNotOptimize(store.ToJson());
}
BENCHMARK(BM_StoreToJson);

}  // namespace
