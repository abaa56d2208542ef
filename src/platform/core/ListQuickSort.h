#pragma once
// The class library's list quicksort, shared by the lists that sort in place.

namespace vcl {

// Sorts positions Left..Right: Hoare partitioning around the middle position, which is
// followed as it moves. Compare(i, pivot) compares the items where they stand at each
// moment; Exchange(i, j) swaps two. The scans stay inside [Left, Right] even for a
// comparison that contradicts itself. Not stable.
template <class TCompare, class TExchange>
void ListQuickSort(int left, int right, const TCompare& compare, const TExchange& exchange)
{
    while (left < right) {
        int i = left;
        int j = right;
        int pivot = left + (right - left) / 2;
        while (i <= j) {
            while (i < right && compare(i, pivot) < 0)
                ++i;
            while (j > left && compare(j, pivot) > 0)
                --j;
            if (i <= j) {
                if (i != j)
                    exchange(i, j);
                if (pivot == i)
                    pivot = j;
                else if (pivot == j)
                    pivot = i;
                ++i;
                --j;
            }
        }
        if (left < j)
            ListQuickSort(left, j, compare, exchange);
        left = i;
    }
}

} // namespace vcl
