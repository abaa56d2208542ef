#pragma once
// Entry points of simulated libraries are plain functions, so each loaded simulation takes one
// of a few slots, and the functions instantiated for that slot reach its state.

#include <QMutex>

#include <array>
#include <memory>
#include <stdexcept>

namespace vcl {

inline constexpr int SimulatedLibrarySlots = 8;

template <class TState>
class TLibrarySlots {
public:
    // The first free slot, which then holds State; raises when all are taken.
    int Take(std::shared_ptr<TState> state)
    {
        QMutexLocker lock(&FMutex);
        for (int i = 0; i < SimulatedLibrarySlots; ++i)
            if (!FStates[static_cast<size_t>(i)]) {
                FStates[static_cast<size_t>(i)] = std::move(state);
                return i;
            }
        throw std::runtime_error("too many simulated driver libraries are loaded");
    }
    void Release(int slot)
    {
        QMutexLocker lock(&FMutex);
        FStates[static_cast<size_t>(slot)].reset();
    }
    std::shared_ptr<TState> At(int slot)
    {
        QMutexLocker lock(&FMutex);
        return FStates[static_cast<size_t>(slot)];
    }

private:
    QMutex FMutex;
    std::array<std::shared_ptr<TState>, SimulatedLibrarySlots> FStates;
};

} // namespace vcl
