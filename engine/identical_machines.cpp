/*
 * Gathers machines whose first payline shows the same items into one group and multiplies their
 * wins by the group's size. Groups and wins must already be in the state. Merging finishes before
 * anything is multiplied, because the factor is the final size; a second call would multiply
 * again.
 */
#include "engine/identical_machines.hpp"

namespace kestrune {

namespace {

using CentreLine = std::array<int32_t, REELS>;

CentreLine KeyOf(const MachineTables& tables, const SpinState& state, int32_t machine) {
    CentreLine key{};
    for (size_t r = 0; r < REELS; ++r) {
        const auto row = static_cast<size_t>(tables.paylines[0][r]);
        key[r] = state.reel_item[static_cast<size_t>(machine)][r][row];
    }
    return key;
}

void RemoveGroup(IdenticalGroups& list, int32_t index) {
    for (int32_t j = index; j + 1 < list.size; ++j) {
        list.groups[static_cast<size_t>(j)] = list.groups[static_cast<size_t>(j + 1)];
    }
    --list.size;
}

}  // namespace

void GroupIdenticalMachines(const MachineTables& tables, SpinState& state) {
    IdenticalGroups& list = state.identicals;
    int32_t i = 1;
    while (i < list.size) {
        IdenticalGroup& group = list.groups[static_cast<size_t>(i)];
        const CentreLine key = KeyOf(tables, state, group.machines[0]);
        bool merged = false;
        // Earlier groups already differ from one another, so the first match is the only one.
        for (int32_t j = 0; j < i; ++j) {
            IdenticalGroup& target = list.groups[static_cast<size_t>(j)];
            if (KeyOf(tables, state, target.machines[0]) != key) continue;
            for (int32_t k = 0; k < group.size && target.size < MAX_MACHINES; ++k) {
                target.machines[static_cast<size_t>(target.size++)] =
                    group.machines[static_cast<size_t>(k)];
            }
            // Removal slides the next group into slot i, so `group` no longer means the merged one
            // and i stays put.
            RemoveGroup(list, i);
            merged = true;
            break;
        }
        if (!merged) ++i;
    }

    int32_t g = 0;
    while (g < list.size) {
        const IdenticalGroup& group = list.groups[static_cast<size_t>(g)];
        if (group.size < 2) {
            RemoveGroup(list, g);
            continue;
        }
        // Three alike machines winning 10 each end with 30 each; line amounts grow by the same
        // factor as the machine's win.
        for (int32_t machine : group.Members()) {
            const auto m = static_cast<size_t>(machine);
            state.win_machine[m] *= group.size;
            for (int64_t& amount : state.win_line[m])
                amount *= group.size;
        }
        ++g;
    }
}

}  // namespace kestrune
