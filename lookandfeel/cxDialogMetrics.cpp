/*
 * Keeps dialog metrics per class in a store that the first cxDialogsMetricsStore call creates.
 * InitDialog restores the metrics of a class it has seen before, and adds a new entry filled from
 * the form the first time. StoreMetrics only updates entries that already exist.
 * TcxDialogMetricsInfo copies the position and size, and any data the form's
 * IcxDialogMetricsInfoData offers, to and from the form.
 */
#include "lookandfeel/cxDialogMetrics.h"

#include "platform/classes/Persistent.h"
#include "platform/win/Window.h"

#include <cstring>

namespace lookandfeel {

namespace {

std::unique_ptr<TcxDialogsMetricsStore> store;

} // namespace

void TcxDialogMetricsInfo::Store(vcl::TCustomForm& form)
{
    DialogClass = form.ClassType();
    Left = form.Left();
    Top = form.Top();
    ClientHeight = form.ClientHeight();
    ClientWidth = form.ClientWidth();
    Maximized = form.WindowState() == vcl::wsMaximized;
    // Data is touched only when the form offers the interface; otherwise the earlier bytes stay. A
    // size of zero or less, or null data, clears it.
    if (auto* info = vcl::Supports<IcxDialogMetricsInfoData>(&form)) {
        const int size = info->GetInfoDataSize();
        const void* data = info->GetInfoData();
        if (size > 0 && data) {
            Data.resize(static_cast<size_t>(size));
            std::memcpy(Data.data(), data, Data.size());
        } else
            Data.clear();
    }
}

void TcxDialogMetricsInfo::Restore(vcl::TCustomForm& form) const
{
    // A maximized dialog gets only its window state back; the stored position and client size are
    // not applied.
    if (Maximized)
        form.SetWindowState(vcl::wsMaximized);
    else {
        form.SetLeft(Left);
        form.SetTop(Top);
        // The client size is restored only for sizeable borders, so fixed dialogs keep their
        // designed size.
        if (form.BorderStyle() == vcl::bsSizeable || form.BorderStyle() == vcl::bsSizeToolWin) {
            form.SetClientHeight(ClientHeight);
            form.SetClientWidth(ClientWidth);
        }
    }
    // SetInfoData gets the buffer without its length, so the form must know how many bytes it
    // stored.
    if (!Data.empty())
        if (auto* info = vcl::Supports<IcxDialogMetricsInfoData>(&form))
            info->SetInfoData(Data.data());
}

TcxDialogMetricsInfo* TcxDialogsMetricsStore::FindMetrics(vcl::TClass dialogClass)
{
    // Searches from the end. InitDialog adds a class only when none is found, so each class has at
    // most one entry.
    for (size_t i = metrics_.size(); i-- > 0;)
        if (metrics_[i]->DialogClass == dialogClass)
            return metrics_[i].get();
    return nullptr;
}

void TcxDialogsMetricsStore::InitDialog(vcl::TCustomForm& form)
{
    if (TcxDialogMetricsInfo* info = FindMetrics(form.ClassType())) {
        // poDesigned keeps the restored Left and Top from being replaced by a positioning rule.
        form.SetPosition(vcl::poDesigned);
        info->Restore(form);
        return;
    }
    form.SetPosition(DefaultPosition);
    // The first-seen form's current metrics are stored at once and stay in use until StoreMetrics
    // updates them.
    metrics_.push_back(std::make_unique<TcxDialogMetricsInfo>());
    metrics_.back()->Store(form);
}

void TcxDialogsMetricsStore::StoreMetrics(vcl::TCustomForm& form)
{
    if (TcxDialogMetricsInfo* info = FindMetrics(form.ClassType()))
        info->Store(form);
}

TcxDialogsMetricsStore& cxDialogsMetricsStore()
{
    if (!store)
        store = std::make_unique<TcxDialogsMetricsStore>();
    return *store;
}

void cxFreeDialogsMetricsStore()
{
    // Pointers and references handed out earlier dangle after this; the next cxDialogsMetricsStore
    // call builds an empty store.
    store.reset();
}

} // namespace lookandfeel
