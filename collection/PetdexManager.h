#pragma once
#include "collection/PetDexCellData.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/kit/IRecyclingListDataSource.h"

#include <vector>

namespace engine {
class RecyclingListView;
class Text;
} // namespace engine
class PetDexCellView;
struct AnimalData;
struct AnimalsTable;
struct MergeRecipe;

/// The pet book: every species, plain first and hybrids after, three to a row, owned or locked,
/// with the owned count. Tapping an entry opens its row (one open row at a time) to show how the
/// species is gained.
class PetdexManager : public engine::Behaviour, public engine::IRecyclingListDataSource {
public:
    static inline engine::Ref<PetdexManager> instance;

    AnimalsTable* normalAnimals = nullptr;
    AnimalsTable* mergeAnimals = nullptr;
    MergeRecipe* mergeRecipe = nullptr;
    std::vector<PetDexCellData> rows;
    engine::Ref<engine::RecyclingListView> scroller;
    engine::Ref<PetDexCellView> cellViewPrefab;
    std::vector<AnimalData*> animalDatas;
    int normalAnimalQty = 0;
    engine::Ref<engine::Text> qtyText;
    std::string qtyTemplate = "{0}/{1}";
    bool isInit = false;
    /// Rows within this many reference pixels outside the view stay built.
    static constexpr float kLookAhead = 1000.0f;

    void Init();
    void Show();
    void RefreshData();
    void LoadData();
    int OwnedCount() const;
    /// Flips row `dataIndex` open or closed (every other row closes), keeping the content still.
    void InitializeTween(int dataIndex);

    int GetNumberOfCells(engine::RecyclingListView& list) override;
    float GetCellViewSize(engine::RecyclingListView& list, int dataIndex) override;
    engine::RecyclingCellView* GetCellView(engine::RecyclingListView& list, int dataIndex, int cellIndex) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void BuildRows();
    void FillQty();
};
