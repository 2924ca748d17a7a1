#pragma once

#include "game/display/Dialog.h"
#include "game/foundation/NoticeHandler.h"

#include <string>
#include <vector>

namespace engine {
class ComponentRegistry;
class Image;
class Label;
class ScrollList;
} // namespace engine

namespace Vornhal {

class WorkItem;

// The work dialog: the shifts of the work table, the running shift's panel with its name, its
// countdown and bar, and a banner of the selected or running shift (white while one runs, grey
// otherwise). The panel refreshes twice a second while the dialog shows. Type "WorkDialog";
// property workItem, the row template.
class WorkDialog : public Dialog {
public:
    static constexpr const char* DefaultRowTemplate = "Prefabs/Dialogs/Work/WorkItem";
    static constexpr float RefreshInterval = 0.5f;

    static void Register(engine::ComponentRegistry& registry);

    void OnSelectWorkItem(const NoticeArgs& args);
    void OnOpenWork(const NoticeArgs& args);
    void OnCloseWork(const NoticeArgs& args);
    void ShowBanner(int index);
    void UpdateState();

    // Seconds to the next refresh; -1 while the refresh is stopped.
    float Timmer() const { return timmer; }
    int BannerIndex() const { return mBannerIndex; }

    std::string workItem = DefaultRowTemplate;

protected:
    void OnDialogCreated() override;
    void OnInit(const DialogArgs& args) override;
    void OnPop(const DialogArgs& args) override;
    void OnHide() override;
    void OnFrame(float dt) override;
    void OnDestroyed() override;

private:
    void UpdateRows();
    void TintBanner();

    engine::GameObject* working = nullptr;
    engine::Label* textState = nullptr;
    engine::Label* textRest = nullptr;
    engine::ScrollList* workList = nullptr;
    engine::Image* banner = nullptr;
    engine::Image* progressSlider = nullptr;
    std::vector<WorkItem*> workItems;
    float timmer = -1;
    int mBannerIndex = 0;
};

} // namespace Vornhal
