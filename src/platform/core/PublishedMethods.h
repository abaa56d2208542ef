#pragma once
// Published methods: how event properties travel through component streams by
// name. A root class (a form, a data module) that lets its events be stored
// derives from TPublishedMethods besides its component base and publishes its
// handlers in its constructor. The writer stores an event whose handler is a
// published method of the root as that method's name; the reader looks the name
// up on the root and assigns the handler.

#include <QString>
#include <QStringView>

#include <any>
#include <functional>
#include <utility>
#include <vector>

namespace vcl {

// A member function bound to its object: the handler form that published methods take.
template <class T, class R, class... A>
struct TBoundMethod {
    T* Instance;
    R (T::*Method)(A...);

    R operator()(A... args) const { return (Instance->*Method)(std::forward<A>(args)...); }
};

template <class T, class R, class... A>
TBoundMethod<T, R, A...> BindMethod(T* instance, R (T::*method)(A...))
{
    return {instance, method};
}

class TPublishedMethods {
public:
    TPublishedMethods() = default;
    TPublishedMethods(const TPublishedMethods&) = delete;
    TPublishedMethods& operator=(const TPublishedMethods&) = delete;
    virtual ~TPublishedMethods();

    // The handler of the method published as Name (compared without regard to
    // case), as the std::function an event of its signature holds; empty when none.
    std::any MethodAddress(QStringView name) const;
    // The published name of the method that Method (an event's std::function)
    // is bound to; empty when it holds anything else.
    QString MethodName(const std::any& method) const;

protected:
    template <class T, class R, class... A>
    void PublishMethod(const QString& name, T* instance, R (T::*method)(A...))
    {
        using TFunction = std::function<R(A...)>;
        using TBound = TBoundMethod<T, R, A...>;
        TEntry entry;
        entry.Name = name;
        entry.Address = [instance, method] { return std::any(TFunction(TBound{instance, method})); };
        entry.Matches = [instance, method](const std::any& value) {
            const auto* function = std::any_cast<TFunction>(&value);
            const TBound* bound = function ? function->template target<TBound>() : nullptr;
            return bound && bound->Instance == instance && bound->Method == method;
        };
        FEntries.push_back(std::move(entry));
    }

private:
    struct TEntry {
        QString Name;
        std::function<std::any()> Address;
        std::function<bool(const std::any&)> Matches;
    };
    std::vector<TEntry> FEntries;
};

} // namespace vcl
