#pragma once

// What a dialog hanging over the menu asks of the menu scene: lift its coins or jewels panel
// to a depth (plus button live and white, or dead and grey) and change the stored profile with
// the header refreshed. The menu scene implements it; over any other scene these requests do
// nothing.
class GameMenuScenePanels {
  public:
    virtual ~GameMenuScenePanels() = default;
    virtual void reZOrderForCoinsPanel(int zOrder, bool enabled) = 0;
    virtual void reZOrderForJewelsPanel(int zOrder, bool enabled) = 0;
    virtual void updateUserDataAndPanels(int level, int exp, int coins, int jewels,
                                         int lifePoints) = 0;
};
