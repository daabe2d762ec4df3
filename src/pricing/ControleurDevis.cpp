#include "pricing/ControleurDevis.h"

#include "model/TMenuiseries.h"
#include "model/TPoseMenuiserie.h"
#include "model/TQuincailleries.h"
#include "model/TTarif.h"

#include <QUndoCommand>

#include <utility>
#include <vector>

namespace {
// A command is rarely undone more than this many steps back; each step keeps a copy of what it
// changed.
constexpr int LimitePile = 200;

void CopierQuincailleries(TQuincailleries &cible, const TQuincailleries &source)
{
    cible.Clear();
    for (const TQuincaillerie &quincaillerie : source)
        cible.Ajouter().Copier(quincaillerie);
}

void CopierTarifs(TTarifs &cible, const TTarifs &source)
{
    cible.Clear();
    for (const TTarif &tarif : source)
        cible.Ajouter().Copier(tarif);
}
} // namespace

// What a step changed, as it was: of the quote (its type and options, the measurements flag,
// its hardware) and of some items (their type and lines), with the item and line shown.
class TEtatDevis {
public:
    struct Menuiserie {
        int index = -1;
        TPose pose;
        TTarifs tarifs;
    };
    std::unique_ptr<TPoseLivraison> poseDevis;
    bool priseDeCote = true;
    std::unique_ptr<TQuincailleries> globales;
    std::vector<std::unique_ptr<Menuiserie>> menuiseries;
    int menuiserieCourante = -1;
    int tarifCourant = -1;

    // The part of the exchange file the state covers: equal texts write equal files.
    QString Texte() const
    {
        QString texte;
        if (poseDevis)
            texte += poseDevis->GetXml() + (priseDeCote ? u'1' : u'0') + globales->GetXml();
        for (const auto &m : menuiseries)
            texte += QString::number(m->index) + m->pose.GetXml() + m->tarifs.GetXml();
        return texte;
    }
};

namespace {
// One step: the states before and after the command, put back by undo and redo. The command
// has already run when the step is pushed, so its first redo does nothing: a command's
// questions and dialogs are never asked again.
class TEtapeDevis : public QUndoCommand {
public:
    TEtapeDevis(TControleurDevis &controleur, const QString &nom, std::unique_ptr<TEtatDevis> avant,
                std::unique_ptr<TEtatDevis> apres)
        : QUndoCommand(nom)
        , m_controleur(controleur)
        , m_avant(std::move(avant))
        , m_apres(std::move(apres))
    {}

    void undo() override { m_controleur.Restaurer(*m_avant); }
    void redo() override
    {
        if (std::exchange(m_premiere, false))
            return;
        m_controleur.Restaurer(*m_apres);
    }

private:
    TControleurDevis &m_controleur;
    std::unique_ptr<TEtatDevis> m_avant;
    std::unique_ptr<TEtatDevis> m_apres;
    bool m_premiere = true;
};
} // namespace

TControleurDevis::TControleurDevis(QObject *parent)
    : QObject(parent)
    , m_poseDevis(std::make_unique<TPoseLivraison>())
    , m_menuiseries(std::make_unique<TMenuiseries>())
    , m_quincailleriesGlobales(
          std::make_unique<TQuincailleries>(TQuincailleries::TauxTvaQuincaillerie))
{
    m_pile.setUndoLimit(LimitePile);
}

TControleurDevis::~TControleurDevis()
{
    // The steps refer to the quote: they go first.
    m_pile.clear();
}

void TControleurDevis::SetMenuiserieCourante(TMenuiserie *menuiserie)
{
    m_menuiserieCourante = menuiserie;
    m_tarifCourant = nullptr;
}

void TControleurDevis::SetTarifCourant(TTarif *tarif)
{
    m_tarifCourant = tarif;
}

int TControleurDevis::IndexMenuiserieCourante() const
{
    return m_menuiserieCourante ? m_menuiseries->IndexOf(m_menuiserieCourante) : -1;
}

int TControleurDevis::IndexTarifCourant() const
{
    return m_menuiserieCourante && m_tarifCourant
               ? m_menuiserieCourante->tarifs().IndexOf(m_tarifCourant)
               : -1;
}

void TControleurDevis::CommencerEnregistrement()
{
    m_pile.clear();
    m_pile.setClean();
    m_enregistre = true;
}

std::unique_ptr<TEtatDevis> TControleurDevis::Capturer(TPortee portee) const
{
    TEtatDevis modele;
    if (portee != TPortee::Menuiserie)
        modele.poseDevis = std::make_unique<TPoseLivraison>();
    const int courante = IndexMenuiserieCourante();
    for (int i = 0; i < m_menuiseries->Count(); ++i) {
        if (portee == TPortee::Tout || (portee == TPortee::Menuiserie && i == courante)) {
            modele.menuiseries.push_back(std::make_unique<TEtatDevis::Menuiserie>());
            modele.menuiseries.back()->index = i;
        }
    }
    return Capturer(modele);
}

std::unique_ptr<TEtatDevis> TControleurDevis::Capturer(const TEtatDevis &modele) const
{
    auto etat = std::make_unique<TEtatDevis>();
    if (modele.poseDevis) {
        etat->poseDevis = std::make_unique<TPoseLivraison>();
        etat->poseDevis->Copier(*m_poseDevis);
        etat->priseDeCote = m_priseDeCote;
        etat->globales = std::make_unique<TQuincailleries>(m_quincailleriesGlobales->taux_tva());
        CopierQuincailleries(*etat->globales, *m_quincailleriesGlobales);
    }
    etat->menuiseries.reserve(modele.menuiseries.size());
    for (const auto &m : modele.menuiseries) {
        auto copie = std::make_unique<TEtatDevis::Menuiserie>();
        const TMenuiserie &menuiserie = m_menuiseries->Items(m->index);
        copie->index = m->index;
        copie->pose.CopierPose(menuiserie.pose());
        CopierTarifs(copie->tarifs, menuiserie.tarifs());
        etat->menuiseries.push_back(std::move(copie));
    }
    etat->menuiserieCourante = IndexMenuiserieCourante();
    etat->tarifCourant = IndexTarifCourant();
    return etat;
}

void TControleurDevis::Restaurer(const TEtatDevis &etat)
{
    if (etat.poseDevis) {
        m_poseDevis->Copier(*etat.poseDevis);
        m_priseDeCote = etat.priseDeCote;
        CopierQuincailleries(*m_quincailleriesGlobales, *etat.globales);
    }
    // The lines are replaced by copies: the current line is found again by its position.
    m_tarifCourant = nullptr;
    for (const auto &m : etat.menuiseries) {
        TMenuiserie &menuiserie = m_menuiseries->Items(m->index);
        menuiserie.pose().CopierPose(m->pose);
        CopierTarifs(menuiserie.tarifs(), m->tarifs);
    }
    m_menuiserieCourante =
        etat.menuiserieCourante >= 0 && etat.menuiserieCourante < m_menuiseries->Count()
            ? &m_menuiseries->Items(etat.menuiserieCourante)
            : nullptr;
    if (m_menuiserieCourante && etat.tarifCourant >= 0 &&
        etat.tarifCourant < m_menuiserieCourante->tarifs().Count())
        m_tarifCourant = &m_menuiserieCourante->tarifs().Items(etat.tarifCourant);
    emit devisRestaure();
}

void TControleurDevis::Executer(TPortee portee, const std::function<QString()> &commande)
{
    if (!m_enregistre || m_enCours) {
        commande();
        return;
    }
    m_enCours = true;
    std::unique_ptr<TEtatDevis> avant = Capturer(portee);
    QString nom;
    try {
        nom = commande();
    } catch (...) {
        m_enCours = false;
        // All or nothing: a command stopped by an error changes nothing.
        if (Capturer(*avant)->Texte() != avant->Texte())
            Restaurer(*avant);
        throw;
    }
    m_enCours = false;
    std::unique_ptr<TEtatDevis> apres = Capturer(*avant);
    if (apres->Texte() == avant->Texte())
        return;
    m_pile.push(new TEtapeDevis(*this, nom, std::move(avant), std::move(apres)));
}
