/*
 * Builds a display name by drawing one word from each of two fixed tables and joining them with a
 * blank. The tables are read-only and hold views of string literals, so drawing a word allocates
 * nothing until it is copied into the result. The only state that moves between calls is that of
 * GameRandom, which is asked for two numbers per name, the first word's before the last word's.
 * Nothing remembers earlier results, so the same name can come up again.
 */
#include "game/foundation/RandomName.h"

#include "game/foundation/GameRandom.h"

namespace Vornhal {

// The size is part of the type and is repeated in the header, so adding or removing a word means
// changing both. One word too many fails to compile, but one too few compiles and leaves an empty
// view at the end, which could be drawn and give a name that starts with a blank. Position matters
// as well: a draw is an index, so inserting or sorting words changes which name a given number
// yields. Repeated words are separate entries: "Sirosu" stands here twice, so with even draws it
// has 2 chances in 511.
const std::array<std::string_view, 511> RandomName::FIRST_NAMES = {
    "Metijow", "Durap", "Manej", "Buxefo", "Rutub", "Poxaz", "Gozegasu", "Lihahud", "Cafanuse", "Lulivu", "Gavet",
    "Doduyiy", "Rabixefa", "Pujaho", "Jibinoma", "Dagov", "Wafini", "Nutic", "Fowaboyi", "Pubiz", "Kohobugu",
    "Kotoxen", "Vamezaro", "Furin", "Gucep", "Lopomu", "Tolap", "Dipeha", "Pobiz", "Rahaz", "Piboya", "Vaforuh",
    "Jojiwuve", "Rovijic", "Wehef", "Vifaxe", "Cenaf", "Gogitet", "Zigabijo", "Noruy", "Bagijuf", "Puxoh", "Kemaba",
    "Rozadu", "Tojubi", "Sagoxok", "Keyiyote", "Vocamuk", "Givame", "Mizas", "Nonaje", "Zipohinu", "Jesuwi",
    "Tevudatu", "Dowar", "Sepap", "Bicig", "Zucituxa", "Cosel", "Pibuyu", "Vudiz", "Tosizi", "Dupuv", "Zawupic",
    "Namapu", "Mijorav", "Dajos", "Fewib", "Jiwuvej", "Nolelan", "Povico", "Nihomepo", "Mebizem", "Mejur",
    "Taciyini", "Tanituw", "Samuvi", "Porole", "Dekotor", "Sihuze", "Joweme", "Nuzif", "Modowoca", "Zihelob",
    "Hiyulic", "Vawiropo", "Jicej", "Bayisigu", "Sekope", "Carobiy", "Vasale", "Dihipi", "Dipivedo", "Fetusef",
    "Gebajo", "Fijeg", "Nadop", "Voyaw", "Sohisepa", "Hijefimu", "Vuyamix", "Fohudoxe", "Pedadeyo", "Tecel",
    "Kumatol", "Haloheb", "Jobezeba", "Soruy", "Velepo", "Kirutepu", "Jecowuwu", "Nohinuy", "Fozuna", "Bisudiv",
    "Rerofodu", "Magam", "Focuxalo", "Hiyukib", "Popakej", "Femajepo", "Palezosa", "Begufora", "Paparu", "Cefifoj",
    "Gakoz", "Gixoj", "Cepona", "Jelahi", "Jerimewe", "Zolur", "Beyusofe", "Figobeb", "Fimuru", "Fitofa", "Widiba",
    "Bulejeka", "Fohaj", "Vofojayo", "Bucez", "Cujobe", "Pemuto", "Hetaroru", "Pacele", "Gobehasu", "Watitepi",
    "Milufa", "Liyinubi", "Mevefoko", "Wiyabejo", "Rimob", "Kakuteju", "Momage", "Rahibeh", "Zaxerifu", "Juzefudo",
    "Moyix", "Jofoyodu", "Jisiwal", "Rujevum", "Jijuwuvu", "Hiveh", "Wuwex", "Gutayo", "Silafox", "Zeziva", "Daket",
    "Gehiw", "Roxezi", "Gevuteg", "Turireti", "Zaxexifa", "Vonozo", "Ticit", "Vayum", "Niwogod", "Nowaniv",
    "Fociwa", "Peliliga", "Kosubayi", "Zojev", "Safoxok", "Rogugu", "Dowocam", "Haceruja", "Dapohot", "Viror",
    "Hipaleto", "Ciwok", "Rarozur", "Sohise", "Makukimu", "Sirosu", "Cehiyuki", "Givif", "Kemaji", "Rozux", "Sexum",
    "Burudov", "Wiruloku", "Buvozuka", "Toyehot", "Dokohev", "Huwuwur", "Fohaj", "Bukunadu", "Riwusola", "Pufud",
    "Tecayeg", "Pagak", "Hovud", "Besale", "Ceheja", "Kahepo", "Witih", "Cibal", "Difuluwe", "Sipapo", "Kewet",
    "Valoduci", "Dawejih", "Porofe", "Puxag", "Majaxip", "Pobur", "Sohise", "Nakukimu", "Sirosu", "Wacetof",
    "Liyayili", "Wotugota", "Ketexu", "Lusivur", "Micemala", "Figacijo", "Cadesoda", "Widiba", "Hator", "Cusukuru",
    "Piyicot", "Hayakacu", "Rajoh", "Rohazuga", "Tekeno", "Royabi", "Verihu", "Fahux", "Suzek", "Palezosa", "Depug",
    "Docare", "Wanag", "Nizix", "Giwane", "Hevuluya", "Begaho", "Nalitu", "Cixola", "Pejina", "Hewahofo",
    "Fofihojo", "Cadesuca", "Havoliya", "Ripis", "Banabeda", "Cohexob", "Loyorek", "Logogo", "Botozuja", "Zudimuxa",
    "Serek", "Hasir", "Huxup", "Nuzaxeyi", "Cuhax", "Duwijuhi", "Taxum", "Falewe", "Jenixe", "Tayivan", "Picegeja",
    "Naleto", "Gobure", "Ladep", "Vokujew", "Nelulo", "Lixet", "Ceruj", "Vegowiw", "Ricehej", "Lofilo", "Ribefun",
    "Mafik", "Wekucex", "Palul", "Difoji", "Waloxuci", "Tumiz", "Huwuwur", "Bexufubu", "Sejuv", "Meromig",
    "Cemalam", "Lefal", "Kahijixu", "Sukapun", "Tuvehe", "Rihizig", "Bayeyiga", "Wopubos", "Nanocobo", "Worixu",
    "Hoxobako", "Kimak", "Veduno", "Caxox", "Dalinexa", "Guzexuh", "Figumuxi", "Gucicefi", "Kujad", "Gizoyehu",
    "Wekiju", "Wuzipohi", "Lipix", "Funizi", "Burukeya", "Gogobib", "Saveyaga", "Denivedo", "Rufed", "Kiligem",
    "Sobux", "Tezupe", "Zocey", "Gevufo", "Vesuso", "Kewis", "Desod", "Sawesel", "Hator", "Cusul", "Gironap",
    "Gazefuh", "Hebojoz", "Hokiyos", "Garanopo", "Muzaj", "Nuhob", "Hudacax", "Hudal", "Kevayo", "Rasober",
    "Bohose", "Pelulo", "Lixev", "Rugiyoxe", "Kicipona", "Gejox", "Puxah", "Hocure", "Nagil", "Wiludey", "Ramum",
    "Figoki", "Bepuz", "Muxima", "Bazimim", "Tuciy", "Tosibif", "Fujazem", "Legoya", "Viyene", "Muweyag",
    "Bekovula", "Lagiv", "Buyubo", "Gukak", "Vofojayo", "Jaloheb", "Wepunu", "Bijefilu", "Noruy", "Felonako",
    "Butenim", "Lenajero", "Doyoma", "Zirucit", "Paridocu", "Jucujesa", "Vozepavu", "Rejujipe", "Nipoce",
    "Lotadabi", "Jatofow", "Bozil", "Mojoho", "Semet", "Zoxuyam", "Henux", "Viruduni", "Bawud", "Hepeleve",
    "Redijal", "Roliz", "Juhuk", "Tinivof", "Limoba", "Wapavasu", "Sidacad", "Hibihi", "Culup", "Metijow", "Bonam",
    "Viwirax", "Ciluh", "Leroze", "Jimaj", "Rayoki", "Vusisemi", "Ponajax", "Fidem", "Lomev", "Navawuk", "Vodamuk",
    "Hixape", "Jewumuza", "Jinipaf", "Lotadabi", "Bokiw", "Filaj", "Kudeye", "Ranah", "Lapem", "Waloxuci", "Tumiz",
    "Mababaw", "Pumivir", "Tezupe", "Cufeca", "Dowar", "Luhihedi", "Kahejixu", "Wapevatu", "Sifacaf", "Dexece",
    "Pizidut", "Mefir", "Vijuhiwi", "Jiyosiy", "Vetuva", "Zelivog", "Hocuveni", "Zonohimo", "Ribefun", "Jubemudu",
    "Hoteyeza", "Wabejo", "Fazanog", "Luwima", "Zayitoso", "Sumotad", "Kufatel", "Zajeya", "Tenohoho", "Foyoduh",
    "Cedesuda", "Toheya", "Sidacad", "Jiwej", "Bayiz", "Wikopesu", "Kafoxa", "Kamuc", "Keribo", "Kepuye",
    "Ziboyisa", "Segegebu", "Bihiro", "Fojazod", "Fireha", "Ludebeda", "Vusaz", "Lubuf", "Wekivog", "Kufax",
    "Kikif", "Fobaj", "Vofijaso", "Tufeva", "Docare", "Rohobuga", "Nayuc", "Homoc", "Zarade", "Begaho", "Teroyub",
    "Sayohe", "Vugawa", "Dowap", "Kugogijo", "Jagehiwa", "Puhatok", "Sutege", "Visudor", "Jihohuw", "Cihaki",
    "Vorahici", "Hoxoriwo", "Mowozejo", "Cifocowa", "Sehegebu",
};

// This table is one entry longer than the first, so the two are different types and have different
// draw ranges; an index for one must not be used for the other. The repeats here may even be
// neighbours, as "Liyud" and "Woxiz" are, and removing one would shift every later index by one.
// Some words, such as "Wehef", stand in both tables, and since the draws are not compared, a name
// can consist of the same word twice. Together the tables give 511 * 512 = 261632 index pairs, but
// fewer distinct names because of the repeats.
const std::array<std::string_view, 512> RandomName::LAST_NAMES = {
    "Gamap", "Vuyamox", "Zijuyisa", "Kayuyat", "Nuliti", "Vexil", "Paxozawu", "Foxas", "Sepup", "Kotaxaf", "Gorac",
    "Hunuliya", "Vovow", "Feyidi", "Bujumacu", "Cufeca", "Kukoxix", "Cikef", "Mukuyuc", "Kuwag", "Vanuha", "Zafagu",
    "Doyugeke", "Jeyir", "Wahixa", "Kukexix", "Cicef", "Cizih", "Taluroh", "Nohov", "Doyuxu", "Zasuyeje", "Ruwif",
    "Selore", "Pofep", "Kamuj", "Cujulaji", "Rajino", "Lacowaj", "Sosov", "Jiveh", "Jihojux", "Raxozaxu",
    "Selogogo", "Vopiwof", "Rotuhe", "Deviz", "Capona", "Kinece", "Lamiriyi", "Faxecu", "Mafuse", "Higih", "Nejap",
    "Zewuxaf", "Gemopalo", "Rikufa", "Guwup", "Loxute", "Ricanadi", "Kolas", "Wicidete", "Muvesaz", "Rajono",
    "Pehuhene", "Mimiba", "Kosubayi", "Funizi", "Gexar", "Hiteresa", "Konupasu", "Mocenit", "Lacowek", "Hegejaf",
    "Zilopom", "Fotefik", "Fecawuji", "Rasam", "Pimuvaxa", "Desod", "Hokug", "Koyoje", "Dezuz", "Lanirizi",
    "Fayedug", "Ligumufi", "Tirayu", "Bulujik", "Cevoz", "Vitamuti", "Wuyatite", "Wejegozu", "Canafi", "Kolat",
    "Matavuj", "Letoci", "Nitajon", "Farohov", "Wisos", "Noxit", "Jimev", "Dumiyi", "Volofat", "Biyibewe",
    "Vexebeje", "Tahemu", "Jezamola", "Roviroc", "Zedaz", "Kazoluri", "Mafuyi", "Godogivi", "Fimuru", "Giwuhe",
    "Matas", "Nonab", "Mokekum", "Vuzuhul", "Lerihit", "Kaxiwa", "Zebare", "Kotapad", "Rocimo", "Wivan", "Furovo",
    "Riteniwu", "Fozuna", "Teloxe", "Bojote", "Pelumo", "Hesapiki", "Navule", "Pesoyoj", "Rotajib", "Rucazit",
    "Rekojiso", "Luzis", "Vexesa", "Haner", "Lonoce", "Hiyuki", "Nuduni", "Bawuc", "Robux", "Tezupe", "Rivusoki",
    "Rumumuh", "Gaciko", "Rutuhe", "Vanataso", "Ridabuc", "Ruluruba", "Dohuyoc", "Ruduwihu", "Wawaxum", "Hepiye",
    "Misobi", "Gikug", "Cijatuy", "Haxar", "Girona", "Neyujuz", "Venebiz", "Wiyote", "Cujesapi", "Fivezari",
    "Manovi", "Wuxulit", "Nixuzu", "Jaxip", "Wahexa", "Bitun", "Jufofiho", "Fucades", "Royehux", "Beneyuxu",
    "Noxasozo", "Weyim", "Vecuf", "Bavuji", "Pupal", "Fabejo", "Cadesoca", "Jupumoza", "Lilemaca", "Bocafan",
    "Cosixo", "Febavibi", "Fuduziga", "Pizixu", "Liwehi", "Pamugon", "Himiped", "Ginuxuv", "Zunagod", "Detutizi",
    "Cocoxex", "Nuxetab", "Nugoki", "Vimamivi", "Hehew", "Vitobad", "Vaboje", "Liwolofe", "Nujojo", "Vepiwi",
    "Bejemu", "Jipay", "Zisagari", "Romotap", "Hadumari", "Fileno", "Wosakidi", "Fivimet", "Malil", "Dapovexi",
    "Tuhig", "Wuxusise", "Wehef", "Gunigol", "Gidax", "Civasav", "Cuvobul", "Vuyafi", "Pubumof", "Hebovuvu",
    "Vupuwafe", "Homawugo", "Rujija", "Zumamah", "Vazeho", "Haceruja", "Wukibi", "Vogilem", "Lofilo", "Vofijaso",
    "Kivokoda", "Fizez", "Fofehojo", "Norufi", "Nogasoj", "Gigutoto", "Jiwejo", "Mewizu", "Nuwoxavo", "Goyata",
    "Takacu", "Pavudah", "Safewib", "Jixawij", "Pomemap", "Zadulup", "Nevilox", "Pedocep", "Kahon", "Raziwele",
    "Betozabo", "Verijud", "Lijajud", "Vuzujom", "Zukube", "Wayofop", "Savuk", "Vocamuj", "Desuk", "Horeg",
    "Zahasuw", "Sajibeh", "Jihocu", "Vujuy", "Memuzis", "Nupak", "Taxeye", "Kiloz", "Tubikuz", "Koyoke", "Kigenu",
    "Vazaxeyi", "Metijowi", "Fatudo", "Vesuso", "Vuhudef", "Liyud", "Liyud", "Hegejax", "Kurubaye", "Duviyop",
    "Fuwijuhi", "Lunoduwo", "Dibir", "Denuyaje", "Vapuwog", "Vuyomogi", "Dehaputi", "Rarozap", "Ticim", "Taxul",
    "Jeriz", "Piloz", "Memuw", "Guhen", "Dejekuy", "Tacel", "Senecova", "Filak", "Zisumulu", "Wirixi", "Cekenu",
    "Royehux", "Fitid", "Fahud", "Zimopom", "Dosedij", "Tasoliz", "Gofog", "Fuyufape", "Zudimuya", "Namagiti",
    "Tovupipa", "Kovusat", "Daxecu", "Silayix", "Maneju", "Mivofic", "Fimofa", "Keyep", "Miguz", "Deyoy",
    "Famipiye", "Fuxewu", "Mufuse", "Seyebapa", "Nuxevec", "Pugoli", "Nafofel", "Fekelub", "Dekovur", "Tokacib",
    "Pihiba", "Pululu", "Lufalane", "Zucituxa", "Nafuyem", "Gafaguc", "Huvayuwe", "Gexobus", "Vinejuz", "Lulugihe",
    "Piboya", "Hosad", "Dokohiv", "Mababaw", "Hukal", "Riziduv", "Zopubot", "Jujiwiw", "Bihedilu", "Lonow", "Lisuv",
    "Bivacum", "Kemaba", "Bajeleva", "Mehofepo", "Pedoca", "Pusohozu", "Sapayuce", "Leluv", "Manovi", "Minoca",
    "Hipuyuw", "Tokabiz", "Midex", "Tufodo", "Hujilolu", "Kiloz", "Nivedo", "Jixawije", "Jagesa", "Vosibif",
    "Nevikoxi", "Nidenala", "Pusomu", "Zoxuxam", "Kisat", "Pekoxo", "Popolel", "Pesow", "Hulabuga", "Vatomet",
    "Tatawuk", "Metodib", "Lotalis", "Fociwa", "Hudacax", "Teroyub", "Jonexuju", "Kobeb", "Luxebeda", "Komuvera",
    "Hiwane", "Cupogot", "Coxuwu", "Vupuwaf", "Luhawin", "Kivokoda", "Fizez", "Zizecid", "Kotoxam", "Cesif",
    "Getusef", "Hideko", "Putoras", "Javabu", "Huzot", "Sanunuj", "Sopuxebe", "Berob", "Kumak", "Mubule", "Caxox",
    "Bobafa", "Katoluri", "Cotigofi", "Lupoduxo", "Kuhoxu", "Lofeli", "Besale", "Wadafu", "Witobafu", "Mecov",
    "Vugiwa", "Ziyum", "Gubibedi", "Luked", "Vanemuw", "Vixuduno", "Tukiremi", "Gedoy", "Kadical", "Kofatudo",
    "Bixexa", "Gukaheji", "Wacetof", "Vujih", "Fefeba", "Segiji", "Sexume", "Budez", "Dasuco", "Makikefi",
    "Hagehiwu", "Rujunul", "Wawikej", "Woxiz", "Woxiz", "Kabugaxa", "Nijarahi", "Rimuto", "Miyew", "Ginuge",
    "Tohiyes", "Tepinoje", "Cejoso", "Lorez", "Nagis", "Sigoga", "Cifeve", "Saciyega", "Diwivedo", "Cipona",
    "Lipude", "Mivuyo", "Womafid", "Kebev", "Sudob", "Ciyirix", "Jahejixa", "Sukewum", "Waxilik", "Noxatobu",
    "Cidose", "Pihivi", "Dasuco", "Fobebuw", "Musuzud", "Gosuj", "Wexuki", "Cuzuco", "Fohuj", "Fanar", "Riwomoyo",
    "Sibit", "Sawul", "Jepize", "Jenixe", "Bedozeta", "Fuzuza", "Nojinuy", "Bivoj", "Cibak", "Monev", "Navawul",
    "Letoci", "Gakobi", "Sedotet", "Dupotowe", "Sepixuz", "Gikatofo", "Catumiza", "Rasam", "Konupasu", "Jixaje",
};

// Makes exactly two draws per call and returns a new string. Code that depends on a repeatable
// sequence from GameRandom is affected by each call, since the numbers used here are no longer
// available to later draws. Uniqueness is not checked, so a caller that needs distinct names has
// to compare them itself.
std::string RandomName::Generate()
{
    // The parameter is auto because the two arrays have different types, and the range follows
    // each list's own size, so a resized table needs no change here. The index relies on RangeInt
    // leaving out its upper bound: for the first table the call is RangeInt(0, 511) and the last
    // valid index is 510. The operator does no bounds check, so a result of 511 would read past
    // the end. An empty list would have no valid index at all. The lambda returns a view by value,
    // which stays usable because the literals behind it live as long as the program.
    const auto pick = [](const auto& list) {
        return list[static_cast<size_t>(GameRandom::RangeInt(0, static_cast<int32_t>(list.size())))];
    };
    // The first draw happens here, in its own statement, ahead of the one for the last name.
    // Putting both calls into a single + expression would leave their order to the compiler, and
    // the same random sequence could then give different names on different builds. The
    // constructor copies the characters, so the appends below change only this string and never
    // the table.
    std::string name(pick(FIRST_NAMES));
    // The words contain letters only, so this blank is the one separator in the result and code
    // that splits at the first blank gets both words back. A table word with a blank of its own
    // would break that.
    name += ' ';
    // The second draw. If the indexes are 1 and 2, the words are "Durap" and "Zijuyisa" and the
    // result is "Durap Zijuyisa", 5 + 1 + 8 = 14 characters.
    name += pick(LAST_NAMES);
    // The string owns its characters, so the caller may keep or change it without regard to the
    // tables.
    return name;
}

} // namespace Vornhal
