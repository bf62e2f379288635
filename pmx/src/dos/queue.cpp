// queue.cpp - queues: DosCreateQueue, DosOpenQueue, DosWriteQueue,
// DosReadQueue, DosPeekQueue, DosPurgeQueue, DosQueryQueue, DosCloseQueue.
//
// A queue lives in the process that creates it; its name ("\QUEUES\...") is
// held through a name file (names.h) like a semaphore's, so names are per user
// and per display and a second create anywhere answers ERROR_QUE_DUPLICATE.
// As in PM only the pointer and length of an element travel, never the data.
// Closing the last handle deletes the queue and wakes every blocked reader,
// which then fails with ERROR_QUE_INVALID_HANDLE.
#include "dos/handles.h"
#include "dos/names.h"

#include <os2.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <unistd.h>

namespace pmx::dos {

namespace {

constexpr std::string_view kPrefix = "\\QUEUES\\";
constexpr ULONG kOrderMask = 0x3;
constexpr ULONG kMaxPriority = 15;

struct Element {
    REQUESTDATA request;
    ULONG cbData;
    PVOID pbData;
    BYTE priority;
    ULONG code; // the element code DosPeekQueue hands out
};

struct Queue {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Element> elements;
    ULONG order = QUE_FIFO;
    ULONG nextCode = 1;
    ULONG opens = 1;
    bool closed = false;
    std::string name;
    NameFile file;

    // Position of the element with this code (0: the first), or elements.end().
    std::deque<Element>::iterator find(ULONG code)
    {
        if (code == 0)
            return elements.begin();
        for (auto it = elements.begin(); it != elements.end(); ++it)
            if (it->code == code)
                return it;
        return elements.end();
    }
};

struct QueueRegistry {
    HandleTable<Queue> handles { 0x51 };
    std::mutex namesMutex;
    std::map<std::string, HQUEUE> names;
};

QueueRegistry& registry()
{
    // Never destroyed: threads may still use it while the process exits.
    static QueueRegistry* instance = new QueueRegistry;
    return *instance;
}

// Waits until the element wanted (the one with this code, or the one after
// the code when `after`) is there; the iterator, or an error code.
APIRET waitFor(Queue& q, std::unique_lock<std::mutex>& lock, ULONG code, bool after, BOOL32 fWait,
               std::deque<Element>::iterator& out)
{
    for (;;) {
        if (q.closed)
            return ERROR_QUE_INVALID_HANDLE;
        auto it = q.find(code);
        if (code != 0 && it == q.elements.end())
            return ERROR_QUE_ELEMENT_NOT_EXIST;
        if (after && code != 0)
            ++it;
        if (it != q.elements.end()) {
            out = it;
            return NO_ERROR;
        }
        if (fWait == DCWW_NOWAIT)
            return ERROR_QUE_EMPTY;
        q.changed.wait(lock);
    }
}

// Reads (peeked == nullptr: takes the element with this code, 0 for the first)
// or peeks (gives the element after this code, 0 for the first, and its code
// in *peeked) an element, waiting for one if fWait is DCWW_WAIT.
APIRET fetch(HQUEUE hq, PREQUESTDATA preq, PULONG pcbData, PPVOID ppbuf, ULONG code, PULONG peeked, BOOL32 fWait,
             PBYTE pbPriority)
{
    auto q = registry().handles.find(hq);
    if (!q)
        return ERROR_QUE_INVALID_HANDLE;
    if (!preq || !pcbData || !ppbuf)
        return ERROR_INVALID_PARAMETER;
    if (fWait != DCWW_WAIT && fWait != DCWW_NOWAIT)
        return ERROR_QUE_INVALID_WAIT;
    std::unique_lock lock(q->mutex);
    std::deque<Element>::iterator it;
    if (APIRET rc = waitFor(*q, lock, code, peeked != nullptr, fWait, it))
        return rc;
    *preq = it->request;
    *pcbData = it->cbData;
    *ppbuf = it->pbData;
    if (pbPriority)
        *pbPriority = it->priority;
    if (peeked)
        *peeked = it->code;
    else
        q->elements.erase(it);
    return NO_ERROR;
}

} // namespace

} // namespace pmx::dos

using namespace pmx::dos;

APIRET APIENTRY DosCreateQueue(PHQUEUE phq, ULONG flags, PCSZ pszName)
{
    if (!phq || (flags & kOrderMask) > QUE_PRIORITY || (flags & ~ULONG(kOrderMask | QUE_CONVERT_ADDRESS)))
        return ERROR_INVALID_PARAMETER;
    auto q = std::make_shared<Queue>();
    q->order = flags & kOrderMask;
    if (!objectName(pszName, kPrefix, q->name))
        return ERROR_QUE_INVALID_NAME;
    QueueRegistry& reg = registry();
    std::lock_guard names(reg.namesMutex);
    if (reg.names.count(q->name))
        return ERROR_QUE_DUPLICATE;
    switch (NameFile::create(q->name, q->file)) {
    case NameFile::Result::Done: break;
    case NameFile::Result::Duplicate: return ERROR_QUE_DUPLICATE;
    default: return ERROR_QUE_NO_MEMORY;
    }
    HQUEUE handle = reg.handles.add(q);
    reg.names[q->name] = handle;
    *phq = handle;
    return NO_ERROR;
}

APIRET APIENTRY DosOpenQueue(PPID ppidOwner, PHQUEUE phq, PCSZ pszName)
{
    if (!ppidOwner || !phq)
        return ERROR_INVALID_PARAMETER;
    std::string name;
    if (!objectName(pszName, kPrefix, name))
        return ERROR_QUE_INVALID_NAME;
    QueueRegistry& reg = registry();
    std::lock_guard names(reg.namesMutex);
    // Elements are pointers into the owner's memory, so only the owning
    // process can open its queue.
    auto it = reg.names.find(name);
    auto q = it == reg.names.end() ? nullptr : reg.handles.find(it->second);
    if (!q)
        return ERROR_QUE_NAME_NOT_EXIST;
    std::lock_guard lock(q->mutex);
    ++q->opens;
    *ppidOwner = static_cast<PID>(getpid());
    *phq = it->second;
    return NO_ERROR;
}

APIRET APIENTRY DosWriteQueue(HQUEUE hq, ULONG ulRequest, ULONG cbData, PVOID pbData, ULONG priority)
{
    auto q = registry().handles.find(hq);
    if (!q)
        return ERROR_QUE_INVALID_HANDLE;
    std::lock_guard lock(q->mutex);
    if (q->closed)
        return ERROR_QUE_INVALID_HANDLE;
    Element e { { static_cast<PID>(getpid()), ulRequest }, cbData, pbData,
                static_cast<BYTE>(priority > kMaxPriority ? kMaxPriority : priority), q->nextCode++ };
    if (q->nextCode == 0)
        q->nextCode = 1;
    switch (q->order) {
    case QUE_LIFO: q->elements.push_front(e); break;
    case QUE_PRIORITY: {
        auto it = q->elements.begin();
        while (it != q->elements.end() && it->priority >= e.priority)
            ++it;
        q->elements.insert(it, e);
        break;
    }
    default: q->elements.push_back(e); break;
    }
    q->changed.notify_all();
    return NO_ERROR;
}

APIRET APIENTRY DosReadQueue(HQUEUE hq, PREQUESTDATA preq, PULONG pcbData, PPVOID ppbuf, ULONG ulElement,
                             BOOL32 fWait, PBYTE pbPriority, HEV)
{
    return fetch(hq, preq, pcbData, ppbuf, ulElement, nullptr, fWait, pbPriority);
}

APIRET APIENTRY DosPeekQueue(HQUEUE hq, PREQUESTDATA preq, PULONG pcbData, PPVOID ppbuf, PULONG pulElement,
                             BOOL32 fWait, PBYTE pbPriority, HEV)
{
    if (!pulElement)
        return ERROR_INVALID_PARAMETER;
    return fetch(hq, preq, pcbData, ppbuf, *pulElement, pulElement, fWait, pbPriority);
}

APIRET APIENTRY DosPurgeQueue(HQUEUE hq)
{
    auto q = registry().handles.find(hq);
    if (!q)
        return ERROR_QUE_INVALID_HANDLE;
    std::lock_guard lock(q->mutex);
    q->elements.clear();
    return NO_ERROR;
}

APIRET APIENTRY DosQueryQueue(HQUEUE hq, PULONG pcbEntries)
{
    auto q = registry().handles.find(hq);
    if (!q)
        return ERROR_QUE_INVALID_HANDLE;
    if (!pcbEntries)
        return ERROR_INVALID_PARAMETER;
    std::lock_guard lock(q->mutex);
    *pcbEntries = static_cast<ULONG>(q->elements.size());
    return NO_ERROR;
}

APIRET APIENTRY DosCloseQueue(HQUEUE hq)
{
    QueueRegistry& reg = registry();
    std::lock_guard names(reg.namesMutex);
    auto q = reg.handles.find(hq);
    if (!q)
        return ERROR_QUE_INVALID_HANDLE;
    std::lock_guard lock(q->mutex);
    if (--q->opens > 0)
        return NO_ERROR;
    q->closed = true;
    q->elements.clear();
    q->changed.notify_all();
    reg.handles.remove(hq);
    reg.names.erase(q->name);
    q->file = NameFile();
    return NO_ERROR;
}
