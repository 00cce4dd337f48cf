<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>FilePrompts</name>
    <message>
        <source>%1
このファイルは既に存在します。
上書きしますか？</source>
        <translation>%1
This file already exists.
Do you want to replace it?</translation>
    </message>
    <message>
        <source>ファイルにアクセスできないか、不正なファイルです</source>
        <translation>The file cannot be accessed or is not a valid file</translation>
    </message>
    <message>
        <source>ファイルにアクセスできません</source>
        <translation>The file cannot be accessed</translation>
    </message>
</context>
<context>
    <name>QtDialogs</name>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>はい(&amp;Y)</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>いいえ(&amp;N)</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>開く</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>名前を付けて保存</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>色の設定</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>フォルダの参照</source>
        <translation>Browse for Folder</translation>
    </message>
</context>
<context>
    <name>TAboutBox</name>
    <message>
        <source>バージョン情報</source>
        <translation>About Velmora</translation>
    </message>
</context>
<context>
    <name>TAnalysisCommands</name>
    <message>
        <source>解析はスタンダード盤のみ</source>
        <translation>Analysis on the Standard board only</translation>
    </message>
    <message>
        <source>解析は空き%1以下の局面から</source>
        <translation>Analysis at %1 or fewer empty squares</translation>
    </message>
    <message>
        <source>解析中… %1/%2</source>
        <translation>Analysing… %1/%2</translation>
    </message>
    <message>
        <source>パス&#x3000;評価 %1</source>
        <translation>Pass  score %1</translation>
    </message>
    <message>
        <source>終局</source>
        <translation>Game over</translation>
    </message>
    <message>
        <source>最善 %1（%2）</source>
        <translation>Best %1 (%2)</translation>
    </message>
    <message>
        <source>評価はスタンダード盤のみ</source>
        <translation>evaluation on the Standard board only</translation>
    </message>
    <message>
        <source>評価関数を読み込めません</source>
        <translation>the evaluation cannot be read</translation>
    </message>
    <message>
        <source>評価関数を読み込めないため完全読みのみ（%1）</source>
        <translation>Exact analysis only: the evaluation cannot be read (%1)</translation>
    </message>
    <message>
        <source>評価中…</source>
        <translation>Evaluating…</translation>
    </message>
    <message>
        <source>評価 深さ%1 最善 %2（%3）</source>
        <translation>Estimate at depth %1: best %2 (%3)</translation>
    </message>
</context>
<context>
    <name>TExportCommands</name>
    <message>
        <source>HTMLﾌｧｲﾙ(*.html;*.htm)|*.html;*.htm</source>
        <translation>HTML file (*.html;*.htm)|*.html;*.htm</translation>
    </message>
    <message>
        <source>ﾋﾞｯﾄﾏｯﾌﾟ(*.bmp)|*.bmp</source>
        <translation>Bitmap (*.bmp)|*.bmp</translation>
    </message>
    <message>
        <source>%1
ファイルを作成できません。</source>
        <translation>%1
The file cannot be created.</translation>
    </message>
    <message>
        <source>ファイルにアクセスできません</source>
        <translation>The file cannot be accessed</translation>
    </message>
</context>
<context>
    <name>TFileCommands</name>
    <message>
        <source>棋譜ﾌｧｲﾙ(*.vgr)|*.vgr</source>
        <translation>Game file (*.vgr)|*.vgr</translation>
    </message>
    <message>
        <source>貼り付けた文字に棋譜が見つかりませんでした</source>
        <translation>No moves were found in the pasted text</translation>
    </message>
    <message>
        <source>%1 個の手を読み飛ばしました</source>
        <translation>Skipped moves: %1</translation>
    </message>
</context>
<context>
    <name>TFormBoard</name>
    <message>
        <source>%1:パス</source>
        <translation>%1:Pass</translation>
    </message>
    <message>
        <source>開始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>新規盤面</source>
        <translation>New Game</translation>
    </message>
    <message>
        <source>新規盤面（クロス）</source>
        <translation>New game (Cross)</translation>
    </message>
    <message>
        <source>新規盤面（パラレル）</source>
        <translation>New game (Parallel)</translation>
    </message>
    <message>
        <source>新規盤面（オリジナル）</source>
        <translation>New game (Original)</translation>
    </message>
    <message>
        <source>開く(&amp;O)</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>保存(&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>名前を付けて保存(&amp;A)</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <source>ホワイトラインを軸として反転</source>
        <translation>Reflect on the white line</translation>
    </message>
    <message>
        <source>ブラックラインを軸として反転</source>
        <translation>Reflect on the black line</translation>
    </message>
    <message>
        <source>盤面を１８０度回転</source>
        <translation>Turn the board by 180 degrees</translation>
    </message>
    <message>
        <source>最初の局面(&amp;S)</source>
        <translation>&amp;Start Position</translation>
    </message>
    <message>
        <source>最初の局面へ</source>
        <translation>To the start position</translation>
    </message>
    <message>
        <source>１手戻す(&amp;B)</source>
        <translation>&amp;Back One Move</translation>
    </message>
    <message>
        <source>１手進む(&amp;F)</source>
        <translation>&amp;Forward One Move</translation>
    </message>
    <message>
        <source>最終局面へ(&amp;L)</source>
        <translation>&amp;Last Position</translation>
    </message>
    <message>
        <source>スタンダード(&amp;S)</source>
        <translation>&amp;Standard</translation>
    </message>
    <message>
        <source>パーフェクト(&amp;P)</source>
        <translation>&amp;Perfect</translation>
    </message>
    <message>
        <source>オクト(&amp;O)</source>
        <translation>&amp;Octo</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>新規盤面(&amp;N)</source>
        <translation>&amp;New Game</translation>
    </message>
    <message>
        <source>クロス(&amp;C)</source>
        <translation>&amp;Cross</translation>
    </message>
    <message>
        <source>パラレル(&amp;P)</source>
        <translation>&amp;Parallel</translation>
    </message>
    <message>
        <source>オリジナル(&amp;O)</source>
        <translation>&amp;Original</translation>
    </message>
    <message>
        <source>盤の変更(&amp;C)</source>
        <translation>&amp;Change Board</translation>
    </message>
    <message>
        <source>出力(&amp;E)</source>
        <translation>&amp;Export</translation>
    </message>
    <message>
        <source>Quoril用コード(&amp;A)</source>
        <translation>&amp;Applet Page...</translation>
    </message>
    <message>
        <source>ビットマップ(&amp;B)</source>
        <translation>&amp;Bitmap...</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>編集(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>棋譜をコピー(&amp;C)</source>
        <translation>&amp;Copy Game</translation>
    </message>
    <message>
        <source>棋譜を貼り付け(&amp;P)</source>
        <translation>&amp;Paste Game</translation>
    </message>
    <message>
        <source>局面をコピー(&amp;K)</source>
        <translation>Copy P&amp;osition</translation>
    </message>
    <message>
        <source>Quoril用コードをコピー(&amp;A)</source>
        <translation>Copy &amp;Applet Code</translation>
    </message>
    <message>
        <source>反転(&amp;R)</source>
        <translation>&amp;Reflect</translation>
    </message>
    <message>
        <source>／</source>
        <translation>/</translation>
    </message>
    <message>
        <source>＼</source>
        <translation>\</translation>
    </message>
    <message>
        <source>１８０度回転</source>
        <translation>Turn by 180°</translation>
    </message>
    <message>
        <source>盤の編集(&amp;E)</source>
        <translation>&amp;Edit Board</translation>
    </message>
    <message>
        <source>表示(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>ガイド機能(&amp;G)</source>
        <translation>&amp;Guide</translation>
    </message>
    <message>
        <source>解析(&amp;A)</source>
        <translation>&amp;Analysis</translation>
    </message>
    <message>
        <source>ファイル情報(&amp;I)</source>
        <translation>File &amp;Information</translation>
    </message>
    <message>
        <source>データベース(&amp;D)</source>
        <translation>&amp;Database</translation>
    </message>
    <message>
        <source>この局面をデータベースで検索(&amp;P)</source>
        <translation>Look Up This &amp;Position in the Database</translation>
    </message>
    <message>
        <source>終盤問題(&amp;S)</source>
        <translation>Endgame Problem&amp;s</translation>
    </message>
    <message>
        <source>設定(&amp;S)</source>
        <translation>&amp;Settings</translation>
    </message>
    <message>
        <source>オプション(&amp;O)</source>
        <translation>&amp;Options...</translation>
    </message>
    <message>
        <source>常に手前に表示(&amp;T)</source>
        <translation>Always on &amp;Top</translation>
    </message>
    <message>
        <source>ﾍﾙﾌﾟ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>バージョン情報(&amp;A)</source>
        <translation>&amp;About Velmora</translation>
    </message>
    <message>
        <source>盤面変更</source>
        <translation>Change board</translation>
    </message>
    <message>
        <source>日付</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>場所</source>
        <translation>Place</translation>
    </message>
    <message>
        <source>黒</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>白</source>
        <translation>White</translation>
    </message>
    <message>
        <source>石</source>
        <translation>Disc</translation>
    </message>
    <message>
        <source>空き</source>
        <translation>Empty</translation>
    </message>
    <message>
        <source>黒石</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>白石</source>
        <translation>White</translation>
    </message>
    <message>
        <source>次の手</source>
        <translation>To move</translation>
    </message>
    <message>
        <source>黒番</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>白番</source>
        <translation>White</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>元に戻す(&amp;U)</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>やり直し(&amp;Y)</source>
        <translation>Re&amp;do</translation>
    </message>
    <message>
        <source>対局(&amp;G)...</source>
        <translation>Play a &amp;Game...</translation>
    </message>
    <message>
        <source>対局をやめる(&amp;Q)</source>
        <translation>&amp;Quit the Game</translation>
    </message>
    <message>
        <source>棋譜解析(&amp;R)</source>
        <translation>Game &amp;Review</translation>
    </message>
</context>
<context>
    <name>TFormFileInfo</name>
    <message>
        <source>ファイル名</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>棋譜</source>
        <translation>Moves</translation>
    </message>
    <message>
        <source>黒</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>白</source>
        <translation>White</translation>
    </message>
    <message>
        <source>スコア</source>
        <translation>Score</translation>
    </message>
    <message>
        <source>日付</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>場所</source>
        <translation>Place</translation>
    </message>
    <message>
        <source>盤</source>
        <translation>Board</translation>
    </message>
    <message>
        <source>初期配置</source>
        <translation>Start setup</translation>
    </message>
    <message>
        <source>スタンダード</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>パーフェクト</source>
        <translation>Perfect</translation>
    </message>
    <message>
        <source>オクト</source>
        <translation>Octo</translation>
    </message>
    <message>
        <source>クロス</source>
        <translation>Cross</translation>
    </message>
    <message>
        <source>パラレル</source>
        <translation>Parallel</translation>
    </message>
    <message>
        <source>オリジナル</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>その他</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>ファイルにアクセスできないか、不正なファイルです</source>
        <translation>The file cannot be accessed or is not a valid file</translation>
    </message>
    <message>
        <source>ファイル情報</source>
        <translation>File Information</translation>
    </message>
    <message>
        <source>開く(&amp;O)</source>
        <translation>&amp;Open</translation>
    </message>
</context>
<context>
    <name>TFormLib</name>
    <message>
        <source>データベース</source>
        <translation>Database</translation>
    </message>
    <message>
        <source>ゲーム(&amp;G)</source>
        <translation>&amp;Game</translation>
    </message>
    <message>
        <source>読み込み(&amp;L)</source>
        <translation>&amp;Load...</translation>
    </message>
    <message>
        <source>鑑賞(&amp;T)</source>
        <translation>&amp;Replay</translation>
    </message>
    <message>
        <source>表示(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>全てのゲーム(&amp;A)</source>
        <translation>&amp;All Games</translation>
    </message>
    <message>
        <source>現在の進行のゲーム(&amp;C)</source>
        <translation>Games of the &amp;Current Moves</translation>
    </message>
    <message>
        <source>局面とデータを連動(&amp;L)</source>
        <translation>&amp;Link Position and Data</translation>
    </message>
    <message>
        <source>メイン盤面の局面を検索(&amp;B)</source>
        <translation>Look Up the Main &amp;Board&apos;s Position</translation>
    </message>
    <message>
        <source>手順違いと対称形を含める(&amp;P)</source>
        <translation>Include Trans&amp;positions and Symmetries</translation>
    </message>
    <message>
        <source>絞り込み</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>プレイヤー</source>
        <translation>Player</translation>
    </message>
    <message>
        <source>黒番か白番</source>
        <translation>Black or White</translation>
    </message>
    <message>
        <source>黒番</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>白番</source>
        <translation>White</translation>
    </message>
    <message>
        <source>大会</source>
        <translation>Tournament</translation>
    </message>
    <message>
        <source>年</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>次の手</source>
        <translation>Next moves</translation>
    </message>
    <message>
        <source>黒</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>白</source>
        <translation>White</translation>
    </message>
    <message>
        <source>スコア</source>
        <translation>Score</translation>
    </message>
    <message>
        <source>大会名</source>
        <translation>Tournament</translation>
    </message>
    <message>
        <source>手</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>データ数</source>
        <translation>Games</translation>
    </message>
    <message>
        <source>勝率</source>
        <translation>Win %</translation>
    </message>
    <message>
        <source>黒の勝率</source>
        <translation>Black&apos;s winning rate</translation>
    </message>
    <message>
        <source>平均値</source>
        <translation>Avg.</translation>
    </message>
    <message>
        <source>黒の平均石数</source>
        <translation>Black&apos;s average number of discs</translation>
    </message>
    <message>
        <source>勝</source>
        <translation>Wins</translation>
    </message>
    <message>
        <source>行の石の側の勝ち（割合）</source>
        <translation>Wins of the side of the row&apos;s disc (share)</translation>
    </message>
    <message>
        <source>引分</source>
        <translation>Draws</translation>
    </message>
    <message>
        <source>引き分け（割合）</source>
        <translation>Draws (share)</translation>
    </message>
    <message>
        <source>負</source>
        <translation>Losses</translation>
    </message>
    <message>
        <source>行の石の側の負け（割合）</source>
        <translation>Losses of the side of the row&apos;s disc (share)</translation>
    </message>
    <message>
        <source>～</source>
        <translation>to</translation>
    </message>
    <message>
        <source>解除</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>%1（不正な棋譜 %2 局を除外）</source>
        <translation>%1 (invalid records left out: %2)</translation>
    </message>
    <message>
        <source>標準盤の局面だけを検索できます</source>
        <translation>Only positions of the Standard board can be looked up</translation>
    </message>
</context>
<context>
    <name>TFormOpt</name>
    <message>
        <source>オプション</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>全般</source>
        <translation>General</translation>
    </message>
    <message>
        <source>アプレット</source>
        <translation>Applet</translation>
    </message>
    <message>
        <source>プレイヤ、場所</source>
        <translation>Players, Places</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>プレイヤ、場所データを自動的に保存</source>
        <translation>Keep new player and place names automatically</translation>
    </message>
    <message>
        <source>打てる場所を表示</source>
        <translation>Show the squares where a move is possible</translation>
    </message>
    <message>
        <source>盤の色：</source>
        <translation>Board colour:</translation>
    </message>
    <message>
        <source>変更</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>解析する空きマス数：</source>
        <translation>Analyse at empty squares:</translation>
    </message>
    <message>
        <source> 以下</source>
        <translation> or fewer</translation>
    </message>
    <message>
        <source>パーフェクト・オクト：</source>
        <translation>Perfect, Octo:</translation>
    </message>
    <message>
        <source>表示言語：</source>
        <translation>Language:</translation>
    </message>
    <message>
        <source>（次回の起動から有効になります）</source>
        <translation>(used from the next start)</translation>
    </message>
    <message>
        <source>バージョン</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>表示モード</source>
        <translation>Display mode</translation>
    </message>
    <message>
        <source>自動棋譜再生モード</source>
        <translation>Automatic replay</translation>
    </message>
    <message>
        <source>手動棋譜再生モード</source>
        <translation>Replay by hand</translation>
    </message>
    <message>
        <source>棋譜表示モード</source>
        <translation>Moves shown</translation>
    </message>
    <message>
        <source>棋譜再生開始待ち時間</source>
        <translation>Wait before the replay starts</translation>
    </message>
    <message>
        <source>棋譜終局盤面表示保持時間</source>
        <translation>Final position shown for</translation>
    </message>
    <message>
        <source>棋譜再生石置き間隔</source>
        <translation>Time between moves</translation>
    </message>
    <message>
        <source>石１つを裏返す間隔</source>
        <translation>Time between two flips</translation>
    </message>
    <message>
        <source>石裏返り表示時間</source>
        <translation>Flipped disc shown for</translation>
    </message>
    <message>
        <source>最後に打った石に手順番号を表示</source>
        <translation>Number the disc played last</translation>
    </message>
    <message>
        <source>次に打つ場所に手順番号を表示</source>
        <translation>Number the square of the next move</translation>
    </message>
    <message>
        <source>追加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>プレイヤデータ</source>
        <translation>Players</translation>
    </message>
    <message>
        <source>場所データ</source>
        <translation>Places</translation>
    </message>
    <message>
        <source>解析の深さ：</source>
        <translation>Search depth:</translation>
    </message>
    <message>
        <source> 手</source>
        <translation> plies</translation>
    </message>
    <message>
        <source>悪手とする損失：</source>
        <translation>A mistake loses:</translation>
    </message>
    <message>
        <source> 石以上</source>
        <translation> discs or more</translation>
    </message>
</context>
<context>
    <name>TFormPlayStart</name>
    <message>
        <source>対局の開始</source>
        <translation>New Game Against the Program</translation>
    </message>
    <message>
        <source>あなたの色</source>
        <translation>Your colour</translation>
    </message>
    <message>
        <source>黒（先手）</source>
        <translation>Black (moves first)</translation>
    </message>
    <message>
        <source>白（後手）</source>
        <translation>White (moves second)</translation>
    </message>
    <message>
        <source>プログラムのレベル（読みの深さ）：</source>
        <translation>The program&apos;s level (search depth):</translation>
    </message>
    <message>
        <source>開始局面</source>
        <translation>Start from</translation>
    </message>
    <message>
        <source>盤上の局面から</source>
        <translation>The position on the board</translation>
    </message>
    <message>
        <source>新しい対局（クロス）</source>
        <translation>A new game (Cross)</translation>
    </message>
</context>
<context>
    <name>TFormReview</name>
    <message>
        <source>手数</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>色</source>
        <translation>Side</translation>
    </message>
    <message>
        <source>着手</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>評価</source>
        <translation>Score</translation>
    </message>
    <message>
        <source>最善手</source>
        <translation>Best moves</translation>
    </message>
    <message>
        <source>最善</source>
        <translation>Best</translation>
    </message>
    <message>
        <source>損失</source>
        <translation>Loss</translation>
    </message>
    <message>
        <source>…</source>
        <translation>…</translation>
    </message>
    <message>
        <source>中止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>再開</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>（解析済みの手のみ）</source>
        <translation> (analysed moves only)</translation>
    </message>
    <message>
        <source>黒</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>白</source>
        <translation>White</translation>
    </message>
    <message>
        <source>読み</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>深さ%1</source>
        <translation>Depth %1</translation>
    </message>
    <message>
        <source>－</source>
        <translation>–</translation>
    </message>
    <message>
        <source>棋譜解析</source>
        <translation>Game Review</translation>
    </message>
    <message>
        <source>問題ﾌｧｲﾙ(*.db)|*.db|全てのﾌｧｲﾙ(*.*)|*.*</source>
        <translation>Problem file (*.db)|*.db|All files (*.*)|*.*</translation>
    </message>
    <message>
        <source>前の悪手(&amp;P)</source>
        <translation>&amp;Previous Mistake</translation>
    </message>
    <message>
        <source>次の悪手(&amp;N)</source>
        <translation>&amp;Next Mistake</translation>
    </message>
    <message>
        <source>悪手を問題に(&amp;M)…</source>
        <translation>&amp;Mistakes as Problems…</translation>
    </message>
    <message>
        <source>棋譜解析はスタンダード盤のみです</source>
        <translation>The game review is for the Standard board only</translation>
    </message>
    <message>
        <source>解析する手はありません</source>
        <translation>There are no moves to review</translation>
    </message>
    <message>
        <source>全%1手&#x3000;空き%2以下は完全読み、その前は深さ%3の評価</source>
        <translation>%1 moves: exact from %2 empties, depth %3 before</translation>
    </message>
    <message>
        <source>全%1手&#x3000;空き%2以下を完全読み（%3）</source>
        <translation>%1 moves: exact from %2 empties (%3)</translation>
    </message>
    <message>
        <source>損失の合計%1&#x3000;黒 %2&#x3000;白 %3&#x3000;&#x3000;悪手（%4以上）&#x3000;黒 %5&#x3000;白 %6</source>
        <translation>Total loss%1  Black %2  White %3    Mistakes (%4+)  Black %5  White %6</translation>
    </message>
    <message>
        <source>完全</source>
        <translation>Exact</translation>
    </message>
    <message>
        <source>問題にできる悪手はありません。
（空き%1以下で、勝ちか引き分けを逃した完全読みの悪手が問題になります）</source>
        <translation>There is no mistake to make a problem of.
(A problem is made of a mistake, solved exactly with %1 or fewer empty squares, that gave away a win or a draw.)</translation>
    </message>
    <message>
        <source>%1問の問題を書き込みました。</source>
        <translation>Problems written: %1</translation>
    </message>
</context>
<context>
    <name>TFormSelectGame</name>
    <message>
        <source>ゲームの選択</source>
        <translation>Select Games</translation>
    </message>
    <message>
        <source>ファイル</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>大会</source>
        <translation>Tournaments</translation>
    </message>
    <message>
        <source>プレイヤー</source>
        <translation>Players</translation>
    </message>
    <message>
        <source>検索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>ディレクトリ</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>変更</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>全て</source>
        <translation>All</translation>
    </message>
    <message>
        <source>%1 件選択</source>
        <translation>%1 selected</translation>
    </message>
    <message>
        <source>プレイヤデータを読み込めません</source>
        <translation>The player data cannot be read</translation>
    </message>
    <message>
        <source>大会データを読み込めません</source>
        <translation>The tournament data cannot be read</translation>
    </message>
    <message>
        <source>ファイルが不正です
%1</source>
        <translation>The file is not valid
%1</translation>
    </message>
    <message>
        <source>該当するデータがありません</source>
        <translation>No games match</translation>
    </message>
</context>
<context>
    <name>TFormSol</name>
    <message>
        <source>データファイルを開けません</source>
        <translation>The data file cannot be opened</translation>
    </message>
    <message>
        <source>不正なデータファイルです</source>
        <translation>The data file is not valid</translation>
    </message>
    <message>
        <source>10x10盤の問題には対応していません</source>
        <translation>Problems on 10 x 10 boards are not supported</translation>
    </message>
    <message>
        <source>オクト盤の問題には対応していません</source>
        <translation>Problems on the Octo board are not supported</translation>
    </message>
    <message>
        <source>対応していない盤の種類です</source>
        <translation>This type of board is not supported</translation>
    </message>
    <message>
        <source>このゲームタイプには対応していません</source>
        <translation>This game type is not supported</translation>
    </message>
    <message>
        <source>データファイルの読み込みに失敗しました</source>
        <translation>The data file could not be read</translation>
    </message>
    <message>
        <source>終盤問題</source>
        <translation>Endgame Problems</translation>
    </message>
    <message>
        <source>空き数</source>
        <translation>Empties</translation>
    </message>
    <message>
        <source>選択方法</source>
        <translation>Choice</translation>
    </message>
    <message>
        <source>順次</source>
        <translation>In order</translation>
    </message>
    <message>
        <source>ランダム</source>
        <translation>Random</translation>
    </message>
    <message>
        <source>選択</source>
        <translation>By number</translation>
    </message>
    <message>
        <source>問題番号</source>
        <translation>Problem</translation>
    </message>
    <message>
        <source>新規問題</source>
        <translation>New</translation>
    </message>
    <message>
        <source>再表示</source>
        <translation>Again</translation>
    </message>
    <message>
        <source>解答</source>
        <translation>Answer</translation>
    </message>
    <message>
        <source>鑑賞</source>
        <translation>Replay</translation>
    </message>
    <message>
        <source>読込</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>問題ﾌｧｲﾙ(*.db)|*.db|全てのﾌｧｲﾙ(*.*)|*.*</source>
        <translation>Problem file (*.db)|*.db|All files (*.*)|*.*</translation>
    </message>
    <message>
        <source>選択方法が選択されていません。</source>
        <translation>No way of choosing is selected.</translation>
    </message>
    <message>
        <source>問題番号を選んでください。（1-%1)</source>
        <translation>Choose the problem&apos;s number (1-%1)</translation>
    </message>
    <message>
        <source>%1
「解答」で答えを見られます</source>
        <translation>%1
&quot;Answer&quot; shows the solution</translation>
    </message>
</context>
<context>
    <name>TPlayCommands</name>
    <message>
        <source>対局</source>
        <translation>Game</translation>
    </message>
    <message>
        <source>対局はスタンダード盤のみです。</source>
        <translation>Games against the program are played on the Standard board only.</translation>
    </message>
    <message>
        <source>評価関数を読み込めないため対局できません。
%1</source>
        <translation>The evaluation cannot be read, so no game can be played.
%1</translation>
    </message>
    <message>
        <source>黒</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>白</source>
        <translation>White</translation>
    </message>
    <message>
        <source>終局</source>
        <translation>game over</translation>
    </message>
    <message>
        <source>考慮中…</source>
        <translation>thinking…</translation>
    </message>
    <message>
        <source>手戻し中</source>
        <translation>moves taken back</translation>
    </message>
    <message>
        <source>あなたの番</source>
        <translation>your move</translation>
    </message>
    <message>
        <source>%1 - 対局 レベル%2&#x3000;あなたは%3&#x3000;%4</source>
        <translation>%1 - Game at level %2  You play %3  %4</translation>
    </message>
</context>
<context>
    <name>TProblemCommands</name>
    <message>
        <source>思考中</source>
        <translation>Thinking</translation>
    </message>
    <message>
        <source>解答</source>
        <translation>Answer</translation>
    </message>
    <message>
        <source>中止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>この問題は空きが20を超えているため、コンピュータは応手も解答もできません。
黒番・白番とも自由に打てます。</source>
        <translation>This problem has more than 20 empty squares, so the computer can neither reply nor answer.
Black and White can both play freely.</translation>
    </message>
    <message>
        <source>黒先引き分け</source>
        <translation>Black to move and draw</translation>
    </message>
    <message>
        <source>白先引き分け</source>
        <translation>White to move and draw</translation>
    </message>
    <message>
        <source>黒先黒勝ち</source>
        <translation>Black to move and win</translation>
    </message>
    <message>
        <source>白先白勝ち</source>
        <translation>White to move and win</translation>
    </message>
    <message>
        <source>正解！次の問題にすすみますか？</source>
        <translation>Correct! Go on to the next problem?</translation>
    </message>
    <message>
        <source>不正解（黒 %1 - 白 %2）</source>
        <translation>Wrong (Black %1 - White %2)</translation>
    </message>
</context>
<context>
    <name>TReviewGraph</name>
    <message>
        <source>黒</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>白</source>
        <translation>White</translation>
    </message>
    <message>
        <source>完全読み</source>
        <translation>Exact</translation>
    </message>
    <message>
        <source>推定</source>
        <translation>Estimate</translation>
    </message>
    <message>
        <source>悪手</source>
        <translation>Mistake</translation>
    </message>
    <message>
        <source>黒から見た評価</source>
        <translation>Score for Black</translation>
    </message>
</context>
</TS>
