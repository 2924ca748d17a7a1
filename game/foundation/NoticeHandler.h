#pragma once

#include <any>
#include <cstddef>
#include <cstring>
#include <memory>
#include <typeinfo>
#include <vector>

namespace Vornhal {

// A notice's payload: the ordered, dynamically typed elements its emitter and listeners agree on
// (std::int32_t, double, an enumeration, or a pointer to a table record). Empty when absent.
using NoticeArgs = std::vector<std::any>;

// Element `index` of a payload as T; null when it is missing or of another type.
template <class T>
const T* NoticeArg(const NoticeArgs& args, std::size_t index)
{
    return index < args.size() ? std::any_cast<T>(&args[index]) : nullptr;
}

// A listener of the event bus, identified by (receiver, member function): two handlers made
// separately for the same receiver and method are equal, so the one made for Off removes the
// registration that On made.
//
//     NotificationCenter::Instance()->On(NoticeEvent::CoinUpdate, {this, &MainScene::OnCoinUpdate});
//     NotificationCenter::Instance()->Off(NoticeEvent::CoinUpdate, {this, &MainScene::OnCoinUpdate});
//
// Receivers that are engine components or objects are watched: once destroyed, their handlers
// are skipped and dropped, never called on freed memory.
class NoticeHandler {
public:
    template <class R>
    using Method = void (R::*)(const NoticeArgs&);
    using Function = void (*)(const NoticeArgs&);

    template <class R>
    NoticeHandler(R* receiver, Method<R> method) : mReceiver(receiver), mType(&typeid(R))
    {
        static_assert(sizeof(method) <= sizeof(mMethod), "member function pointer too large");
        std::memcpy(mMethod, &method, sizeof(method));
        mCall = &CallMember<R>;
        mSameMethod = &SameMember<R>;
        if constexpr (requires { receiver->WeakToken(); }) {
            mWatched = true;
            mLife = receiver->WeakToken();
        }
    }

    // A free function as a handler; identified by the function.
    NoticeHandler(Function function) : mFunction(function) {}

    bool operator==(const NoticeHandler& other) const;

    // False once a watched receiver has been destroyed.
    bool Alive() const { return !mWatched || !mLife.expired(); }
    // Calls the handler; a dead receiver is skipped.
    void operator()(const NoticeArgs& args) const;

private:
    template <class R>
    static void CallMember(const NoticeHandler& h, const NoticeArgs& args)
    {
        Method<R> method;
        std::memcpy(&method, h.mMethod, sizeof(method));
        (static_cast<R*>(h.mReceiver)->*method)(args);
    }
    template <class R>
    static bool SameMember(const NoticeHandler& a, const NoticeHandler& b)
    {
        Method<R> ma;
        Method<R> mb;
        std::memcpy(&ma, a.mMethod, sizeof(ma));
        std::memcpy(&mb, b.mMethod, sizeof(mb));
        return ma == mb;
    }

    void* mReceiver = nullptr;
    const std::type_info* mType = nullptr;
    alignas(void*) unsigned char mMethod[2 * sizeof(void*)] = {};
    void (*mCall)(const NoticeHandler&, const NoticeArgs&) = nullptr;
    bool (*mSameMethod)(const NoticeHandler&, const NoticeHandler&) = nullptr;
    Function mFunction = nullptr;
    std::weak_ptr<const void> mLife;
    bool mWatched = false;
};

} // namespace Vornhal
